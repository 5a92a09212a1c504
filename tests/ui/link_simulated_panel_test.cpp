/*
 * Runs the configurator and a simulated panel in one process and checks the bytes each panel
 * command puts on the wire. The simulator connects to the configurator's server port on loopback,
 * and the test waits until the server counts it and it is listed. The panel is then picked by its
 * address and reconnected, which selects its link. Every command is sent through that link, and
 * the simulator's recorded lines are compared, in order, with the expected hex.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "link/protocol.h"
#include "link/server.h"
#include "tools/panelsim/panelsim.h"
#include "ui/tform1.h"
#include "ui_fixture.h"

namespace {

// The configurator against the simulated panel in this process, on loopback.
TEST(LinkWithSimulatedPanel, EveryCommandArrivesAsItsBytes) {
  TestProgram p(kVantor);
  TForm1& f = *p.W().Form1;
  panelsim::PanelSettings panel;
  panelsim::LinkSettings link;
  link.ConfiguratorPort = f.IdTCPServer1->Port();
  link.ListenAddress = QHostAddress();  // no discovery here: told to connect
  panelsim::PanelSim sim(panel, link);
  ASSERT_TRUE(sim.ConnectTo(QHostAddress(QStringLiteral("127.0.0.1"))));
  // Waited for before the list is read, so the row checks below see the simulator's connection.
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.IdTCPServer1->Count() == 1; }, 3000));
  ASSERT_EQ(f.ListView3->Count(), 1);
  EXPECT_EQ(f.ListView3->SubItem(0, 0), "127.0.0.2 4001 ");
  EXPECT_EQ(f.StatusBar1->PanelText(1), "TCP Status: Connected");
  f.IPEdit1->SetIPString("127.0.0.2");
  // Picks the panel typed into IPEdit1; the selected link index is where every following send
  // goes.
  f.Reconnect1Click();
  EXPECT_EQ(f.F.Link->SelectedLink, 0);
  EXPECT_EQ(f.F.Link->PanelIp, "127.0.0.2");

  const int n = f.F.Link->SelectedLink;
  PanelLink& sender = *f.F.Link;
  // Each plain command is expected as F1, the command byte, F2, CR LF; these eleven give the first
  // eleven expected lines, in the same order.
  for (uint8_t c : {cmd::FactoryDefault, cmd::DebugOn, cmd::DebugOff, cmd::EepromRead, cmd::LinkStatus,
                    cmd::MachineType, cmd::SoftwareVersion, cmd::IpInfo, cmd::Mac, cmd::NetConfig, cmd::IrLearn})
    sender.SendCommand(c, n);
  sender.Send(PanelLink::FrameWithData(cmd::Reconnect, std::string("\x00\x56\x00\x03", 4)), n);
  sender.Send(PanelLink::FrameWithData(cmd::KeyLock, std::string("\x01", 1)), n);
  sender.Send(PanelLink::FrameWithData(cmd::KeyLock, std::string("\x00", 1)), n);
  sender.Send(PanelLink::FrameWithData(cmd::SetType, "T1"), n);
  sender.Send(PanelLink::FrameWithData(cmd::SetName, "Hall"), n);
  sender.Send(PanelLink::FrameWithData(cmd::PownData, std::string("\x01\x02\x03", 3) + "abc"), n);
  // With port "4001" the frame gains 0F A1 (4001 is 0x0FA1) after the address and mask; an empty
  // port leaves those two bytes out.
  for (const auto& frame : {sender.SetIpCommand("127.0.0.9", "255.0.0.0", "127.0.0.1", "4001"),
                            sender.SetIpCommand("127.0.0.9", "255.0.0.0", "127.0.0.1", ""),
                            sender.SetMacCommand({"00", "1A", "2B", "3C", "4D", "5E"})}) {
    ASSERT_TRUE(frame);
    sender.Send(*frame, n);
  }
  sender.Send(PanelLink::FrameWithData(cmd::TransferEnd, std::string("\x00\xA6", 2)), n);
  sender.Send(sender.EERomClear(), n);

  // The last line has no F1/F2 framing: that is how the EEROM clear frame is recorded.
  const std::vector<std::string> expected = {"F1 14 F2 0D 0A ",
                                             "F1 15 F2 0D 0A ",
                                             "F1 16 F2 0D 0A ",
                                             "F1 20 F2 0D 0A ",
                                             "F1 41 F2 0D 0A ",
                                             "F1 42 F2 0D 0A ",
                                             "F1 43 F2 0D 0A ",
                                             "F1 44 F2 0D 0A ",
                                             "F1 45 F2 0D 0A ",
                                             "F1 11 F2 0D 0A ",
                                             "F1 10 F2 0D 0A ",
                                             "F1 63 00 56 00 03 F2 0D 0A ",
                                             "F1 64 01 F2 0D 0A ",
                                             "F1 64 00 F2 0D 0A ",
                                             "F1 60 54 31 F2 0D 0A ",
                                             "F1 61 48 61 6C 6C F2 0D 0A ",
                                             "F1 65 01 02 03 61 62 63 F2 0D 0A ",
                                             "F1 12 7F 00 00 09 0F A1 FF 00 00 00 7F 00 00 01 F2 0D 0A ",
                                             "F1 12 7F 00 00 09 FF 00 00 00 7F 00 00 01 F2 0D 0A ",
                                             "F1 13 00 1A 2B 3C 4D 5E F2 0D 0A ",
                                             "F1 1F 00 A6 F2 0D 0A ",
                                             "30 30 0D 0A "};
  // Waits for at least as many lines, then demands exactly as many, so an extra recorded frame
  // fails too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim.Core().RecordLines().size() >= expected.size(); }, 3000));
  std::vector<std::string> got = sim.Core().RecordLines();
  ASSERT_EQ(got.size(), expected.size());
  // Each recorded line need only contain its expected bytes, not equal them.
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(got[i].find(expected[i]), std::string::npos) << i << ": " << got[i];
}

}  // namespace
