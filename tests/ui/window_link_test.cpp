#include <gtest/gtest.h>

#include "fakepanel.h"

#include <sys/socket.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "bytes.h"
#include "controls/qelbmpbutton.h"
#include "link/netguard.h"
#include "link/protocol.h"
#include "link/server.h"
#include "link/transfer.h"
#include "model/hex.h"
#include "model/texts.h"
#include "ui/tform10.h"
#include "ui/tform11.h"
#include "ui/tform13.h"
#include "ui/tform3.h"
#include "ui/tform8.h"
#include "ui/tform9.h"
#include "ui/tform7.h"
#include "ui/tform4.h"
#include "ui/tform5.h"
#include "ui/tform6.h"
#include "ui/tform1.h"
#include "linked_fixture.h"
#include "project_fixture.h"
#include "tools/panelsim/panelsim.h"
#include "tools/panelsim/protocol.h"
#include "ui_fixture.h"

namespace {

using transfertest::ExpectedFrames;
using transfertest::kWaitMs;

struct Link : ::testing::Test {
  explicit Link(const Variant& v = kVantor) : P(v) {}
  void SetUp() override { ASSERT_TRUE(F1.IdTCPServer1->IsListening()); }
  std::unique_ptr<FakePanel> Connect(const QString& source) {
    auto p = std::make_unique<FakePanel>(source, F1.IdTCPServer1->Port());
    const int before = F1.IdTCPServer1->Count();
    EXPECT_TRUE(QTest::qWaitFor([&] { return F1.IdTCPServer1->Count() > before; }, 2000));
    return p;
  }
  QString ShortRow(const FakePanel& p, const QString& ip) const {
    return ip + QLatin1Char(' ') + QString::number(p.Port()) + QLatin1Char(' ');
  }
  TestProgram P;
  TForm1& F1 = *P.W().Form1;
};

TEST_F(Link, ServerStartedAndAConnectionShowsAsAShortRow) {
  EXPECT_TRUE(F1.LogText().contains(
      QString::fromUtf8("\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8\xE5\xB7\xB2\xE5\x90\xAF\xE5\x8A\xA8\xEF\xBC\x81")));
  auto panel = Connect("127.0.0.2");
  ASSERT_EQ(F1.ListView3->Count(), 1);
  EXPECT_EQ(F1.ListView3->Row(0), (QStringList{"1", ShortRow(*panel, "127.0.0.2")}));
  EXPECT_EQ(F1.ListView3->ColumnWidth(1), 300);
  EXPECT_EQ(F1.StatusBar1->PanelText(1), "TCP Status: Connected");

  // The short row's click fills the TCP/IP page.
  F1.ListView3->Select(0);
  F1.ListView3Click();
  EXPECT_EQ(F1.QelEdit8->text(), "127.0.0.2");
  EXPECT_EQ(F1.QelEdit9->text(), QString::number(panel->Port()));

  // A normal close keeps the row.
  panel->socket.disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return F1.IdTCPServer1->Count() == 0; }, 2000));
  EXPECT_EQ(F1.StatusBar1->PanelText(1), "TCP Status: Disconnected");
  EXPECT_EQ(F1.ListView3->Count(), 1);
}

TEST_F(Link, ReconnectSelectsThePanelAndCommandsReachIt) {
  auto a = Connect("127.0.0.2");
  auto b = Connect("127.0.0.3");
  F1.IPEdit1->SetIPString("127.0.0.3");
  F1.Reconnect1Click();
  EXPECT_EQ(F1.F.Link->SelectedLink, 1);
  EXPECT_EQ(F1.F.Link->PanelIp, "127.0.0.3");
  EXPECT_FALSE(F1.QelBmpButton1->isEnabled());
  F1.F.Link->SendCommand(cmd::LinkStatus, F1.F.Link->SelectedLink);
  F1.F.Link->Send(PanelLink::FrameWithData(cmd::TransferEnd, B({0x00, 0xA6})), F1.F.Link->SelectedLink);
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->received.size() >= 12; }, 2000));
  EXPECT_EQ(BytesToSpacedHex(b->Received()), "F1 41 F2 0D 0A F1 1F 00 A6 F2 0D 0A ");
  EXPECT_TRUE(a->received.isEmpty());
  EXPECT_TRUE(F1.LogText().contains("SendData:F1 1F 00 A6 F2 "));

  // The earlier panel leaves: SelectedLink moves down with its panel.
  F1.IdTCPServer1->Fail(0, "test");
  EXPECT_EQ(F1.F.Link->SelectedLink, 0);
  EXPECT_EQ(F1.IdTCPServer1->PeerIp(F1.F.Link->SelectedLink), "127.0.0.3");
  // A failed connection removes its own row only.
  ASSERT_EQ(F1.ListView3->Count(), 1);
  EXPECT_TRUE(F1.ListView3->SubItem(0, 0).startsWith("127.0.0.3 "));
  EXPECT_EQ(F1.ListView3->Caption(0), "1");
}

TEST_F(Link, FailureOfTheShownPanelClearsItsFields) {
  auto a = Connect("127.0.0.2");
  auto b = Connect("127.0.0.3");
  F1.IPEdit1->SetIPString("127.0.0.3");
  F1.Reconnect1Click();
  F1.IdTCPServer1->Fail(1, "test");
  EXPECT_EQ(F1.F.Link->SelectedLink, 0);
  EXPECT_TRUE(F1.QelBmpButton1->isEnabled());
  EXPECT_TRUE(F1.IPEdit1->FieldAt(0)->text().isEmpty());
  EXPECT_TRUE(F1.LogText().contains("current tcp disconnect"));
  ASSERT_EQ(F1.ListView3->Count(), 1);
  EXPECT_TRUE(F1.ListView3->SubItem(0, 0).startsWith("127.0.0.2 "));
  F1.IdTCPServer1->Fail(0, "test");
  EXPECT_EQ(F1.ListView3->Count(), 0);
  EXPECT_EQ(F1.ListView3->ColumnWidth(1), 150);
}

TEST_F(Link, KeepAliveFailures) {
  LinkServer::KeepAliveHooks hooks;
  hooks.Enable = [](QTcpSocket*) { return false; };
  hooks.SetTimes = [](QTcpSocket*) { return true; };
  F1.IdTCPServer1->SetKeepAliveHooks(hooks);
  auto a = Connect("127.0.0.2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !P.Boxes.Boxes.empty(); }, kWaitMs));
  ASSERT_EQ(P.Boxes.Boxes.size(), 1u);
  EXPECT_EQ(P.Boxes.Boxes[0].Text, "setsockopt KeepAlive Error!");
  EXPECT_EQ(F1.IdTCPServer1->Count(), 1);  // set-up goes on

  hooks.Enable = [](QTcpSocket*) { return true; };
  hooks.SetTimes = [](QTcpSocket*) { return false; };
  F1.IdTCPServer1->SetKeepAliveHooks(hooks);
  auto b = std::make_unique<FakePanel>("127.0.0.3", F1.IdTCPServer1->Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return P.Boxes.Boxes.size() == 2; }, 2000));
  EXPECT_EQ(P.Boxes.Boxes[1].Text, "WSAIoctl KeepAlive Error!");
  EXPECT_EQ(F1.IdTCPServer1->Count(), 1);  // aborted, and its row went with it
  EXPECT_EQ(F1.ListView3->Count(), 1);
}

TEST_F(Link, DeviceListButtons) {
  auto a = Connect("127.0.0.2");
  F1.F.Devices->Add("127.0.0.9 255.255.255.0 127.0.0.1 4001");
  F1.ListView3->Select(1);
  F1.ListView3Click();  // a full row fills the panel fields
  EXPECT_EQ(F1.IPEdit1->IPString(), "127.0.0.9");
  EXPECT_EQ(F1.IPEdit2->IPString(), "255.255.255.0");
  EXPECT_EQ(F1.QelEdit1->text(), "4001");
  EXPECT_EQ(F1.QelEdit9->text(), "4001");
  EXPECT_TRUE(F1.QelBmpButton1->isEnabled());

  F1.F.Link->KnownLinkCount = 1;
  F1.IPEdit1->SetIPString("127.0.0.2");
  F1.ListView3->Select(0);
  F1.QelBitBtn2Click();
  EXPECT_EQ(F1.F.Link->KnownLinkCount, 0);
  ASSERT_EQ(F1.ListView3->Count(), 1);
  EXPECT_EQ(F1.ListView3->Caption(0), "1");
  F1.F.Link->KnownLinkCount = 3;
  F1.QelButton7Click();
  EXPECT_EQ(F1.ListView3->Count(), 0);
  EXPECT_EQ(F1.F.Link->KnownLinkCount, 0);
  EXPECT_EQ(F1.ListView3->ColumnWidth(1), 150);
  F1.QelBitBtn1Click();
  EXPECT_TRUE(P.W().Form3->isVisible());
  P.W().Form3->hide();
}

TEST_F(Link, SendersRefuseWhatTheyCannotSend) {
  F1.F.Link->SendCommand(cmd::LinkStatus, 0);  // no connection: no log line, nothing written
  EXPECT_FALSE(F1.LogText().contains("F1 41 F2"));
  auto a = Connect("127.0.0.2");
  PanelLink& link = *F1.F.Link;
  EXPECT_FALSE(link.SetIpCommand("127.0.0.300", "255.255.255.0", "127.0.0.1", "4001"));
  EXPECT_FALSE(link.SetIpCommand("127.0.0.3", "255.255.255.0", "127.0.0.1", "70000"));
  EXPECT_FALSE(link.SetMacCommand({"00", "11", "zz", "33", "44", "55"}));
  ASSERT_EQ(P.Boxes.Boxes.size(), 3u);
  EXPECT_EQ(P.Boxes.Boxes[0].Text, "Data is not legal");
  for (const auto& frame : {link.SetIpCommand("127.0.0.3", "255.255.255.0", "127.0.0.1", ""),
                            link.SetMacCommand({"00", "11", "22", "33", "44", "55"})}) {
    ASSERT_TRUE(frame);
    EXPECT_TRUE(link.Send(*frame, 0));
  }
  EXPECT_TRUE(link.Send(link.EERomClear(), 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return a->received.size() >= 15 + 2 + 11 + 4; }, 2000));
  EXPECT_EQ(BytesToSpacedHex(a->Received()),
            "F1 12 7F 00 00 03 FF FF FF 00 7F 00 00 01 F2 0D 0A F1 13 00 11 22 33 44 55 F2 0D 0A 30 30 0D 0A ");
}

// The link lamp as the window draws it: every pixel of the picture shown,
// and the lens lit or dark.
void ExpectLamp(TForm1& f, bool lit) {
  const QImage shown = f.QelBmpButton1->grab().toImage();
  const QImage picture = lit ? qel::LinkIndicatorDisabled() : qel::LinkIndicatorUp();
  ASSERT_EQ(shown.size(), picture.size());
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const TColor p = QRgbToColor(picture.pixel(x, y));
      if (p == clOlive) continue;
      ASSERT_EQ(QRgbToColor(shown.pixel(x, y)), p) << x << "," << y;
    }
  const QColor lens = shown.pixelColor(13, 13);
  EXPECT_EQ(lens.green() > 0xC0 && lens.red() < 0x80, lit) << lens.name().toStdString();
}

// A panel's network-settings answer naming itself at 127.0.0.x, port 4001.
std::string SettingsOf(int x) { return B({0xF5, 0x11}) + "007F0000" + BytesToHex(B({x})) + "0FA1FF0000007F000001"; }

// The lamp is dark with no panel linked, lit while the panel of the panel
// fields is linked, and dark again once no connection from that panel is
// left, whether it closed or was reset.
TEST_F(Link, TheLinkLampIsLitWhileItsPanelIsLinked) {
  F1.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F1));
  ExpectLamp(F1, false);

  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "closed");
    const int x = reset ? 3 : 2;
    const QString ip = QStringLiteral("127.0.0.%1").arg(x);
    auto panel = Connect(ip);
    auto second = Connect(ip);  // the same panel twice
    auto other = Connect("127.0.0.4");
    panel->socket.write(QByteArray::fromStdString(SettingsOf(x)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !F1.QelBmpButton1->isEnabled(); }, 2000));
    EXPECT_EQ(F1.F.Link->PanelIp, ip);
    ExpectLamp(F1, true);

    // Another panel leaving, or one of the panel's two connections, changes nothing.
    other->socket.disconnectFromHost();
    second->socket.disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return F1.IdTCPServer1->Count() == 1; }, 2000));
    ExpectLamp(F1, true);

    if (reset) {
      const linger now{1, 0};
      ASSERT_EQ(setsockopt(static_cast<int>(panel->socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now),
                0);
      panel->socket.abort();
    } else {
      panel->socket.disconnectFromHost();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return F1.IdTCPServer1->Count() == 0; }, 2000));
    EXPECT_TRUE(F1.QelBmpButton1->isEnabled());
    ExpectLamp(F1, false);
    // The panel fields, the rows and the link keep what they held.
    EXPECT_EQ(F1.IPEdit1->IPString(), ip);
    EXPECT_EQ(F1.F.Link->PanelIp, ip);
    bool fullRow = false;
    for (int r = 0; r < F1.ListView3->Count(); ++r)
      fullRow |= F1.ListView3->SubItem(r, 0).startsWith(ip + " 255.0.0.0 ");
    EXPECT_TRUE(fullRow);
    F1.QelButton7Click();  // "Clear All": the next answer's row is the first full one
  }
}

// What the panel fields show: empty when every octet field is.
QString ShownAddress(const TIPEdit& e) {
  QStringList octets;
  bool any = false;
  for (int k = 0; k < 4; ++k) {
    octets << e.FieldAt(k)->text();
    any |= !octets.back().isEmpty();
  }
  return any ? octets.join(u'.') : QString();
}

// One thing a panel or the user does, then the lamp and the fields as shown.
enum class Act {
  Connect,
  Answer,
  Close,
  Reset,
  Fail,
  ClickRow,
  Reconnect,
  ClearAll,
  Delete,
  Save,
  Open,
  Second,   // a second of the window's timer: the join check asks new panels
  TypeIp,   // the panel's address typed into the IP Address field
  AnswerAs  // an answer naming another address than the panel's own
};
struct Moment {
  Act Do;
  int Panel;  // 127.0.0.x of the panel that acts, or whose full row is clicked
  bool Lit;
  const char* Shows;
  int Names = 0;  // AnswerAs: the 127.0.0.x the answer names
};

// The program with fake panels, each act taken the road the panel or the
// user takes.
// The join check asks a connection that has not answered for its settings,
// at any second: what a panel received, that request aside.
QByteArray BesidesJoinQuery(QByteArray received) {
  return received.replace(QByteArray("\xF1\x11\xF2\r\n"), QByteArray());
}

struct LampRun {
  explicit LampRun(const Variant& v = kVantor) : P(v) {}
  TestProgram P;
  TForm1& F1 = *P.W().Form1;
  std::map<int, std::unique_ptr<FakePanel>> Panels;

  static QString Ip(int x) { return QStringLiteral("127.0.0.%1").arg(x); }
  void WaitCount(int n) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return F1.IdTCPServer1->Count() == n; }, kWaitMs));
  }
  void ClickFullRowOf(int x) {
    for (int r = 0; r < F1.ListView3->Count(); ++r) {
      if (!F1.ListView3->SubItem(r, 0).startsWith(Ip(x) + " 255.0.0.0 ")) continue;
      const QModelIndex cell = F1.ListView3->model()->index(r, 1);
      F1.ListView3->scrollTo(cell);
      QTest::mouseClick(F1.ListView3->viewport(), Qt::LeftButton, {}, F1.ListView3->visualRect(cell).center());
      return;
    }
    ADD_FAILURE() << "no full row of " << Ip(x).toStdString();
  }
  // A further connection from the panel at 127.0.0.x, answering as it;
  // the one in Panels stays.
  std::unique_ptr<FakePanel> AnotherConnection(int x) {
    const int count = F1.IdTCPServer1->Count();
    auto p = std::make_unique<FakePanel>(Ip(x), F1.IdTCPServer1->Port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return F1.IdTCPServer1->Count() == count + 1; }, kWaitMs));
    const qsizetype answers = F1.LogText().count("TCP_Mask:");
    p->socket.write(QByteArray::fromStdString(SettingsOf(x)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return F1.LogText().count("TCP_Mask:") > answers; }, kWaitMs));
    return p;
  }
  // The window and its dialogs shown, key 1's action added through its
  // dialog with an RS232 event of each text.
  void ShowWithAction(const std::vector<std::string>& rs232) {
    P.Dialogs.ShowThem = true;
    F1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&F1));
    AddKeyActionThroughDialog(P.W(), 1, 0);
    for (const std::string& data : rs232) {
      F1.Memo1Bytes->SetBytes(data);
      F1.QelButton12Click();
    }
  }
  // The program wrote nothing to a panel still connected since its
  // `received` was cleared (one the test closed can tell nothing).
  void ExpectNothingSent() {
    for (auto& [x, panel] : Panels) {
      if (panel->socket.state() != QAbstractSocket::ConnectedState) continue;
      EXPECT_EQ(BytesToSpacedHex(transfertest::ReceivedBeforeAFence(*F1.IdTCPServer1, *panel).toStdString()), "")
          << Ip(x).toStdString();
    }
  }
  // Each moment in turn, then the fields and the lamp as shown.
  void Walk(const std::vector<Moment>& moments) {
    for (size_t i = 0; i < moments.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "moment " << i + 1);
      Do(moments[i]);
      if (::testing::Test::HasFatalFailure()) return;
      EXPECT_EQ(ShownAddress(*F1.IPEdit1).toStdString(), moments[i].Shows);
      ExpectLamp(F1, moments[i].Lit);
    }
  }
  void Do(const Moment& m) {
    const int count = F1.IdTCPServer1->Count();
    switch (m.Do) {
      case Act::Connect:
        Panels[m.Panel] = std::make_unique<FakePanel>(Ip(m.Panel), F1.IdTCPServer1->Port());
        WaitCount(count + 1);
        break;
      case Act::Answer:
      case Act::AnswerAs: {
        const qsizetype answers = F1.LogText().count("TCP_Mask:");
        const int names = m.Do == Act::AnswerAs ? m.Names : m.Panel;
        Panels.at(m.Panel)->socket.write(QByteArray::fromStdString(SettingsOf(names)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return F1.LogText().count("TCP_Mask:") > answers; }, kWaitMs));
        break;
      }
      case Act::Second: {
        FakePanel& p = *Panels.at(m.Panel);
        for (int i = 0; i < 10; ++i) F1.Timer1Timer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.received.contains("\xF1\x11\xF2\r\n"); }, kWaitMs));
        p.received.clear();
        break;
      }
      case Act::TypeIp: {
        // Each octet typed into its field, over what the field showed.
        const QStringList octets = Ip(m.Panel).split(u'.');
        for (int k = 0; k < 4; ++k) {
          TIPFieldEdit* field = F1.IPEdit1->FieldAt(k);
          field->setFocus();
          field->selectAll();
          QTest::keyClicks(field, octets[k]);
        }
        break;
      }
      case Act::Close:
        Panels.at(m.Panel)->socket.disconnectFromHost();
        WaitCount(count - 1);
        break;
      case Act::Reset: {
        const linger now{1, 0};
        FakePanel& p = *Panels.at(m.Panel);
        ASSERT_EQ(setsockopt(static_cast<int>(p.socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now),
                  0);
        p.socket.abort();
        WaitCount(count - 1);
        break;
      }
      case Act::Fail:
        Panels.at(m.Panel)->socket.write(QByteArray::fromStdString(B({0xF5, 0x11}) + std::string(30, 'Z')));
        WaitCount(count - 1);
        break;
      case Act::ClickRow: ClickFullRowOf(m.Panel); break;
      case Act::Reconnect: F1.Reconnect1->trigger(); break;
      case Act::ClearAll: QTest::mouseClick(F1.QelButton7, Qt::LeftButton); break;
      case Act::Delete:
        ClickFullRowOf(m.Panel);
        QTest::mouseClick(F1.QelBitBtn2, Qt::LeftButton);
        break;
      case Act::Save: F1.Save1->trigger(); break;
      case Act::Open:
        // "Save" names its file by the time: the only one in its folder.
        for (const auto& file : std::filesystem::directory_iterator(P.Dir.Path() / "Library" / "File"))
          P.Files.NextOpen = QString::fromStdString(file.path().string());
        F1.Open1->trigger();
        break;
    }
  }
};

struct LampSequence {
  const char* Name;
  std::vector<Moment> Moments;
};

const char* const kA = "127.0.0.2";
const char* const kB = "127.0.0.3";

// What follows panel A linking. A reset ends as a close does; a
// connection that fails (here on a malformed answer) clears the fields
// showing its panel.
const LampSequence kLampSequences[] = {
    {"AClosesThenBAnswers",
     {{Act::Close, 2, false, kA},
      {Act::Connect, 3, false, kA},
      {Act::Answer, 3, false, kA},  // the fields keep the first full row: A's
      {Act::Reconnect, 0, false, kA}}},
    {"AResetsThenBAnswers", {{Act::Reset, 2, false, kA}, {Act::Connect, 3, false, kA}, {Act::Answer, 3, false, kA}}},
    {"AFailsThenBAnswers", {{Act::Fail, 2, false, ""}, {Act::Connect, 3, false, ""}, {Act::Answer, 3, false, kA}}},
    {"AClosesAndComesBack", {{Act::Close, 2, false, kA}, {Act::Connect, 2, true, kA}, {Act::Answer, 2, true, kA}}},
    // Cleared fields show no panel, whatever address they still report.
    {"AFailsAndComesBack",
     {{Act::Fail, 2, false, ""},
      {Act::Connect, 2, false, ""},
      {Act::Answer, 2, false, ""},
      {Act::Reconnect, 0, false, ""}}},
    {"TheUserChooses",
     {{Act::Connect, 3, true, kA},
      {Act::Answer, 3, true, kA},
      {Act::ClickRow, 3, false, kB},
      {Act::Reconnect, 0, true, kB},
      {Act::ClickRow, 2, false, kA},
      {Act::ClickRow, 3, true, kB},
      {Act::Close, 3, false, kB},
      {Act::ClickRow, 2, true, kA},   // the commands go to A again
      {Act::ClickRow, 3, false, kB},  // B is gone
      {Act::Connect, 3, false, kB},   // back, but the commands go to A
      {Act::Reconnect, 0, true, kB},
      {Act::Save, 0, true, kB},
      {Act::ClearAll, 0, false, ""},
      {Act::Reconnect, 0, false, ""},
      {Act::Open, 0, true, kB},
      {Act::Delete, 3, false, ""}}},
};

struct LinkLamp : ::testing::TestWithParam<LampSequence> {};

// The lamp is lit exactly while the panel fields show the address of the
// panel the commands go to, whichever way panels come and go and the user
// chooses among them.
TEST_P(LinkLamp, LitExactlyWhileTheShownPanelIsTheLinkedOne) {
  LampRun run;
  run.F1.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.F1));
  ExpectLamp(run.F1, false);
  std::vector<Moment> moments = {{Act::Connect, 2, false, ""}, {Act::Answer, 2, true, kA}};
  moments.insert(moments.end(), GetParam().Moments.begin(), GetParam().Moments.end());
  run.Walk(moments);
}

INSTANTIATE_TEST_SUITE_P(Sequences, LinkLamp, ::testing::ValuesIn(kLampSequences),
                         [](const auto& info) { return std::string(info.param.Name); });

// A command the user gives to the panel, through the window, and the frame
// the panel then receives.
struct PanelCommand {
  const char* Name;
  bool VantorOnly;
  std::function<void(LampRun&)> Give;
  const char* Frame;  // how the frame begins, as spaced hex
  const char* NoPanel = "No panel is linked: nothing was sent";
};

void ClickOk(QAbstractButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); }

// The System Message dialog's caption k (1..5) clicked.
PanelCommand SystemMessage(int k, const char* name) {
  return {name, false,
          [k](LampRun& r) {
            r.F1.Message1->trigger();
            TForm10& d = *r.P.W().Form10;
            QTest::mouseClick(std::array{d.Label1, d.Label2, d.Label3, d.Label4, d.Label5}[k - 1], Qt::LeftButton);
          },
          std::array{"F1 41 F2 ", "F1 42 F2 ", "F1 43 F2 ", "F1 44 F2 ", "F1 45 F2 "}[k - 1]};
}

// Test > "Modify": the text typed, then "OK".
PanelCommand Modify(const char* name, QAction* MainMenus::*item, const char* frame) {
  return {name, true,
          [item](LampRun& r) {
            (r.F1.*item)->trigger();
            TForm13& d = *r.P.W().Form13;
            d.Edit1->setText("T1");
            ClickOk(d.Button1);
          },
          frame};
}

PanelCommand MenuItem(const char* name, bool vantorOnly, QAction* MainMenus::*item, const char* frame) {
  return {name, vantorOnly, [item](LampRun& r) { (r.F1.*item)->trigger(); }, frame};
}

// Every command, "Upload" last: it empties the project "Download" sends.
std::vector<PanelCommand> PanelCommands() {
  return {
      MenuItem("Factory Default", false, &MainMenus::FactoryDefalt1, "F1 14 F2 "),
      {"Set IP", false,
       [](LampRun& r) {
         r.F1.Reset1->trigger();
         ClickOk(r.P.W().Form8->Button1);
       },
       "F1 12 7F 00 00 "},
      {"Set MAC", false,
       [](LampRun& r) {
         r.F1.SetMac1->trigger();
         TForm9& d = *r.P.W().Form9;
         for (int k = 0; k < 6; ++k) d.Edits[k]->setText(QStringLiteral("%1%1").arg(k));
         ClickOk(d.Button1);
       },
       "F1 13 00 11 22 33 44 55 F2 "},
      {"Download", false,
       [](LampRun& r) {
         r.F1.Download2->trigger();
         ClickOk(r.P.W().Form7->Button1);
       },
       "F1 21 F2 "},
      SystemMessage(1, "Link Status"),
      SystemMessage(2, "Machine Type"),
      SystemMessage(3, "Software Version"),
      SystemMessage(4, "IP Info"),
      SystemMessage(5, "MAC"),
      {"IR Learn", false,
       [](LampRun& r) {
         TForm4& e = *r.P.W().Form4;
         e.show();
         ClickOk(e.Button6);
         e.hide();
       },
       "F1 10 F2 "},
      MenuItem("STM32 Debug On", false, &MainMenus::On1, "F1 15 F2 "),
      MenuItem("STM32 Debug Off", false, &MainMenus::off1, "F1 16 F2 "),
      MenuItem("EERom Read", false, &MainMenus::EERomRead1, "F1 20 F2 "),
      MenuItem("TCP/TP Reconnet", true, &MainMenus::CPTPReconnet1, "F1 63 00 56 00 03 F2 "),
      MenuItem("Lock", true, &MainMenus::LocK1, "F1 64 01 F2 "),
      MenuItem("UnLock", true, &MainMenus::UnLock1, "F1 64 00 F2 "),
      Modify("Type", &MainMenus::Name1, "F1 60 54 31 F2 "),
      Modify("Name", &MainMenus::Name2, "F1 61 54 31 F2 "),
      Modify("POWN Function", &MainMenus::POWNFunction1, "F1 65 01 02 02 54 31 F2 "),
      {"Upload", false, [](LampRun& r) { r.F1.Download1->trigger(); }, "F1 51 F2 ",
       "No panel is linked: the configuration was left as it is"},
  };
}

// "EERom Clear": command 21 in the 6-key build, the bare line "00" in the 9-key build.
PanelCommand EERomClear(const Variant& v) {
  return MenuItem("EERom Clear", false, &MainMenus::EERomclear1,
                  v.EeromClearAsCommand21 ? "F1 21 F2 " : "30 30 0D 0A ");
}

// How panels came and went and what the user chose, and where the commands
// then go: with the lamp lit, to the panel at 127.0.0.x (Reaches) without
// a word; otherwise each asks (Asks), and Yes links the panel at 127.0.0.x
// (Links), whose full row the fields then show. NoPanel: nothing to ask.
struct CommandRoad {
  const char* Name;
  std::vector<Moment> Moments;
  int Reaches;
  const char* Asks = nullptr;
  int Links = 0;
};
void PrintTo(const CommandRoad& r, std::ostream* os) { *os << r.Name; }

std::vector<Moment> Then(std::vector<Moment> first, const std::vector<Moment>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}
const std::vector<Moment> kALinks = {{Act::Connect, 2, false, ""}, {Act::Answer, 2, true, kA}};
// A leaves (closed or reset), B connects and answers: the fields keep A.
std::vector<Moment> Swap(Act leaves) {
  return Then(kALinks, {{leaves, 2, false, kA}, {Act::Connect, 3, false, kA}, {Act::Answer, 3, false, kA}});
}
// A and B connected and answered, B linked.
const std::vector<Moment> kBLinkedBesideA = Then(kALinks, {{Act::Connect, 3, true, kA},
                                                           {Act::Answer, 3, true, kA},
                                                           {Act::ClickRow, 3, false, kB},
                                                           {Act::Reconnect, 0, true, kB}});
// A linked, B connected and answered, B's row clicked: the fields show B,
// the commands still reach A.
const std::vector<Moment> kBsRowWhileALinked =
    Then(kALinks, {{Act::Connect, 3, true, kA}, {Act::Answer, 3, true, kA}, {Act::ClickRow, 3, false, kB}});

const char* const kAsksForBInsteadOfA =
    "No panel with the address shown (127.0.0.2) is connected. Link the panel at 127.0.0.3 and send to it?";

const CommandRoad kCommandRoads[] = {
    {"NoPanel", {}, 0},
    // As scripts/run links its panel: the join check asks, the panel answers.
    {"OnePanelAsItJoins", {{Act::Connect, 2, false, ""}, {Act::Second, 2, false, ""}, {Act::Answer, 2, true, kA}}, 2},
    {"AClosesThenBAnswers", Swap(Act::Close), 0, kAsksForBInsteadOfA, 3},
    {"AResetsThenBAnswers", Swap(Act::Reset), 0, kAsksForBInsteadOfA, 3},
    {"BsRowAfterTheSwap", Then(Swap(Act::Close), {{Act::ClickRow, 3, true, kB}}), 3},
    {"BReconnectedAfterTheSwap", Then(Swap(Act::Reset), {{Act::ClickRow, 3, true, kB}, {Act::Reconnect, 0, true, kB}}),
     3},
    {"AsRowAfterBWasReconnected",
     Then(Swap(Act::Close),
          {{Act::ClickRow, 3, true, kB}, {Act::Reconnect, 0, true, kB}, {Act::ClickRow, 2, false, kA}}),
     0, kAsksForBInsteadOfA, 3},
    // A, connected first, is not where B's commands go.
    {"BLinkedWhileAIsThere", kBLinkedBesideA, 3},
    {"AsRowWhileBIsLinkedAndAIsThere", Then(kBLinkedBesideA, {{Act::ClickRow, 2, false, kA}}), 0,
     "The panel shown (127.0.0.2) is not linked. Link it and send to it?", 2},
    {"BsRowWhileAIsLinked", kBsRowWhileALinked, 0, "The panel shown (127.0.0.3) is not linked. Link it and send to it?",
     3},
    {"ClearAllWhileLinked", Then(kALinks, {{Act::ClearAll, 0, false, ""}}), 0,
     "No panel is shown. Link the panel at 127.0.0.2 and send to it?", 2},
    // Its address typed while A is linked, then "Reconnect".
    {"APanelThatNeverAnswers",
     Then(kALinks,
          {{Act::Connect, 5, true, kA}, {Act::TypeIp, 5, false, "127.0.0.5"}, {Act::Reconnect, 0, true, "127.0.0.5"}}),
     5},
    // Its answer names 127.0.0.8, whose row is clicked.
    {"APanelNamingAnotherAddress",
     Then(kALinks,
          {{Act::Connect, 4, true, kA}, {Act::AnswerAs, 4, true, kA, 8}, {Act::ClickRow, 8, false, "127.0.0.8"}}),
     0, "No panel with the address shown (127.0.0.8) is connected. Link the panel at 127.0.0.2 and send to it?", 2},
    {"APanelNamingAnotherAddressTypedAndReconnected",
     Then(kALinks, {{Act::Connect, 4, true, kA},
                    {Act::AnswerAs, 4, true, kA, 8},
                    {Act::ClickRow, 8, false, "127.0.0.8"},
                    {Act::TypeIp, 4, false, "127.0.0.4"},
                    {Act::Reconnect, 0, true, "127.0.0.4"}}),
     4},
};

struct CommandsReach : ::testing::TestWithParam<std::tuple<const Variant*, CommandRoad>> {
  // The questions asked about linking a panel, Upload's save question left out.
  static std::vector<RecordedBox> LinkQuestions(const RecordingBoxes& b) {
    std::vector<RecordedBox> q;
    for (const RecordedBox& box : b.Questions)
      if (box.Text != Utf8(kAskSaveChanges)) q.push_back(box);
    return q;
  }
};

// Each command goes to the panel the lamp shows as linked without a word.
// Where the lamp is dark, each asks once to link the panel the window can
// place: No sends nothing; Yes links it, and the commands then go to it.
// With no panel at all, nothing is sent and one warning says why.
TEST_P(CommandsReach, OnlyThePanelShownAsLinkedOrTheOneTheUserLinks) {
  const Variant& v = *std::get<0>(GetParam());
  const CommandRoad& road = std::get<1>(GetParam());
  LampRun run(v);
  RecordingBoxes& boxes = run.P.Boxes;
  run.P.Dialogs.ShowThem = true;
  run.F1.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.F1));
  AddKeyActionThroughDialog(run.P.W(), 1, 0);
  AddEveryKind(run.F1, 1);
  run.Walk(road.Moments);
  if (HasFatalFailure()) return;
  for (auto& [x, panel] : run.Panels) panel->received.clear();
  boxes.Boxes.clear();
  const int events = run.P.W().Model->Actions[1].EventCount;

  std::vector<PanelCommand> commands = PanelCommands();
  commands.insert(commands.end() - 1, EERomClear(v));
  std::erase_if(commands, [&](const PanelCommand& c) { return c.VantorOnly && &v != &kVantor; });
  const auto closeDialogs = [&] {
    for (QDialog* d : run.P.Dialogs.Shown)
      if (d->isVisible()) d->reject();
  };
  // The command reaches the panel at 127.0.0.x, and no word is said.
  const auto expectReached = [&](const PanelCommand& c, int x) {
    FakePanel& panel = *run.Panels.at(x);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.received.endsWith("\r\n"); }, 2000));
    EXPECT_TRUE(BytesToSpacedHex(panel.Received()).starts_with(c.Frame)) << BytesToSpacedHex(panel.Received());
    EXPECT_EQ(panel.received.count("\r\n"), 1);
    panel.received.clear();
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();
  };

  if (road.Asks) {
    // No, to every command.
    boxes.NextConfirm = false;
    for (const PanelCommand& c : commands) {
      SCOPED_TRACE(std::string("No: ") + c.Name);
      c.Give(run);
      const std::vector<RecordedBox> asked = LinkQuestions(boxes);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].Text.toStdString(), road.Asks);
      EXPECT_EQ(asked[0].Caption, Utf8(v.BoxCaption));
      EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();
      boxes.Questions.clear();
      closeDialogs();
    }
    run.ExpectNothingSent();
    ExpectLamp(run.F1, false);
    EXPECT_FALSE(run.F1.Uploading());
    EXPECT_EQ(run.P.W().Model->Actions[1].EventCount, events);  // No to Upload cleared nothing

    // Yes, to the first: the panel named is linked and shown, its full row
    // where the list has one, and takes it.
    const QString linked = LampRun::Ip(road.Links);
    bool listed = false;
    for (int r = 0; r < run.F1.ListView3->Count(); ++r)
      listed |= run.F1.ListView3->SubItem(r, 0) == linked + " 255.0.0.0 127.0.0.1 4001";
    const QString mask = listed ? "255.0.0.0" : ShownAddress(*run.F1.IPEdit2);
    const QString port = listed ? "4001" : run.F1.QelEdit1->text();
    boxes.NextConfirm = true;
    SCOPED_TRACE(std::string("Yes: ") + commands.front().Name);
    commands.front().Give(run);
    ASSERT_EQ(LinkQuestions(boxes).size(), 1u);
    boxes.Questions.clear();
    expectReached(commands.front(), road.Links);
    closeDialogs();
    EXPECT_EQ(ShownAddress(*run.F1.IPEdit1), linked);
    EXPECT_EQ(ShownAddress(*run.F1.IPEdit2), mask);
    EXPECT_EQ(run.F1.QelEdit1->text(), port);
    EXPECT_EQ(run.F1.F.Link->PanelIp, linked);
    EXPECT_EQ(run.F1.IdTCPServer1->PeerIp(run.F1.F.Link->SelectedLink), linked);
    ExpectLamp(run.F1, true);
    commands.erase(commands.begin());
  }

  // The rest go without a question: to the panel linked, or nowhere.
  const int reaches = road.Asks ? road.Links : road.Reaches;
  for (const PanelCommand& c : commands) {
    SCOPED_TRACE(c.Name);
    c.Give(run);
    EXPECT_TRUE(LinkQuestions(boxes).empty()) << LinkQuestions(boxes)[0].Text.toStdString();
    if (reaches != 0) {
      expectReached(c, reaches);
    } else {
      ASSERT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(boxes.Boxes[0].Text, c.NoPanel);
      EXPECT_EQ(boxes.Boxes[0].Caption, Utf8(v.BoxCaption));
    }
    boxes.Boxes.clear();
    boxes.Questions.clear();
    closeDialogs();
  }
  run.ExpectNothingSent();
  if (reaches == 0) {
    EXPECT_FALSE(run.F1.Uploading());
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, CommandsReach,
                         ::testing::Combine(::testing::Values(&kVantor, &kQuillet), ::testing::ValuesIn(kCommandRoads)),
                         [](const auto& info) {
                           return std::get<0>(info.param)->Name + std::string("_") + std::get<1>(info.param).Name;
                         });

// The connection a question names closes while the question is up: Yes
// then sends nothing anywhere, and one warning says that connection closed
// before the answer. So it is when the panel is back on a new connection by
// then (the next command asks again), and when the connection is still
// listed at the Yes, closing with a line still going out.
TEST(CommandQuestion, APanelThatLeavesWhileAskedGetsNothing) {
  enum class Goes { Closed, ClosedAndBack, Closing };
  const struct {
    const char* Name;
    std::vector<Moment> Moments;
    int Leaves;
    Goes How = Goes::Closed;
  } cases[] = {
      // The fields show A, gone; B is the one the commands reach.
      {"the only panel", Swap(Act::Close), 3},
      {"another panel left", Then(Swap(Act::Close), {{Act::Connect, 4, false, kA}, {Act::Answer, 4, false, kA}}), 3},
      // The fields show B; A is linked.
      {"beside the linked one", kBsRowWhileALinked, 3},
      {"back on a new connection", kBsRowWhileALinked, 3, Goes::ClosedAndBack},
      {"closing, still listed", kBsRowWhileALinked, 3, Goes::Closing},
      {"none shown",
       Then(kALinks, {{Act::Connect, 3, true, kA}, {Act::Answer, 3, true, kA}, {Act::ClearAll, 0, false, ""}}), 2},
  };
  const QByteArray goingOut("\xF1\x41\xF2\r\n");
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(v->Name) + ", " + c.Name);
      LampRun run(*v);
      run.F1.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.F1));
      run.Walk(c.Moments);
      if (::testing::Test::HasFatalFailure()) return;
      for (auto& [x, panel] : run.Panels) panel->received.clear();
      RecordingBoxes& boxes = run.P.Boxes;
      LinkServer& server = *run.F1.IdTCPServer1;
      const int count = server.Count();
      const QString shownBefore = ShownAddress(*run.F1.IPEdit1);
      std::unique_ptr<FakePanel> back;
      int listedAtTheAnswer = -1;
      boxes.WhileAsking = [&] {
        if (c.How != Goes::Closing) {
          run.Do({Act::Close, c.Leaves, false, ""});
          if (c.How == Goes::ClosedAndBack) back = run.AnotherConnection(c.Leaves);
        } else {
          // The program's end of the connection: a line it wrote not yet
          // out, so closing waits for it.
          const quint16 port = run.Panels.at(c.Leaves)->Port();
          for (QTcpSocket* s : server.findChildren<QTcpSocket*>())
            if (s->peerPort() == port) {
              s->write(goingOut);
              s->disconnectFromHost();
            }
        }
        listedAtTheAnswer = server.Count();
      };
      boxes.NextConfirm = true;
      run.F1.FactoryDefalt1->trigger();
      EXPECT_EQ(listedAtTheAnswer, c.How == Goes::Closed ? count - 1 : count);
      ASSERT_EQ(boxes.Questions.size(), 1u);
      ASSERT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), "The connection from " + LampRun::Ip(c.Leaves).toStdString() +
                                                       " that the question was about closed before the answer: "
                                                       "nothing was sent");
      EXPECT_EQ(boxes.Boxes[0].Caption, Utf8(v->BoxCaption));
      if (c.How == Goes::Closing) {
        // All the program wrote to it is in once its close has come.
        FakePanel& leaving = *run.Panels.at(c.Leaves);
        ASSERT_TRUE(transfertest::Until([&] { return server.Count() == count - 1; }));
        EXPECT_TRUE(transfertest::Until([&] { return leaving.socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(leaving.received, goingOut);
        leaving.received.clear();
      }
      run.ExpectNothingSent();
      if (back) {
        EXPECT_EQ(BytesToSpacedHex(BesidesJoinQuery(transfertest::ReceivedBeforeAFence(server, *back)).toStdString()),
                  "");
      }
      EXPECT_EQ(ShownAddress(*run.F1.IPEdit1), shownBefore);
      ExpectLamp(run.F1, false);
      if (back) {
        // B's new connection is not linked by a Yes to the old one: the next command asks.
        boxes.Questions.clear();
        boxes.NextConfirm = false;
        run.F1.FactoryDefalt1->trigger();
        EXPECT_EQ(boxes.Questions.size(), 1u);
      }
    }
}

// Yes links and sends to the very connection the question named, held from
// the moment it was asked: a second connection from the same address that
// comes and answers while the box is up gets nothing, nor does an older one
// from that address, however the list moves as another panel leaves. B
// takes each command whole (Factory Default, the whole download, Upload's
// request) and the commands after it without a question.
TEST(CommandQuestion, YesReachesTheConnectionItNamed) {
  const struct {
    const char* Name;
    bool OlderTwin;  // a connection from B's address, before B's
    bool ALeaves;    // while the box is up, before the second arrives
  } cases[] = {{"a second connection", false, false}, {"a second as A leaves, an older one there", true, true}};
  const char* const commands[] = {"Factory Default", "Download", "Upload"};
  const std::string question = "The panel shown (127.0.0.3) is not linked. Link it and send to it?";
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const auto& c : cases)
      for (const std::string command : commands) {
        SCOPED_TRACE(std::string(v->Name) + ", " + c.Name + ", " + command);
        LampRun run(*v);
        Forms& w = run.P.W();
        LinkServer& server = *run.F1.IdTCPServer1;
        w.Config.FrameGapMs = 10;
        run.P.Dialogs.ShowThem = true;
        run.F1.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.F1));
        AddKeyActionThroughDialog(w, 1, 0);
        AddEveryKind(run.F1, 1);
        run.Walk(kALinks);
        if (HasFatalFailure()) return;
        std::unique_ptr<FakePanel> twin;
        if (c.OlderTwin) {
          twin = std::make_unique<FakePanel>(LampRun::Ip(3), server.Port());
          run.WaitCount(2);
        }
        // B, a simulated panel: the join check asks, B answers, its row is clicked.
        panelsim::LinkSettings link = transfertest::Linked::Link(run.F1);
        link.Source = QHostAddress(LampRun::Ip(3));
        panelsim::PanelSim b(transfertest::Linked::Settings(*v), link);
        const int beforeB = server.Count();
        ASSERT_TRUE(b.ConnectTo(QHostAddress(QStringLiteral("127.0.0.1"))));
        run.WaitCount(beforeB + 1);
        const qsizetype answered = run.F1.LogText().count("TCP_Mask:");
        for (int i = 0; i < 10; ++i) run.F1.Timer1Timer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.F1.LogText().count("TCP_Mask:") > answered; }, kWaitMs));
        run.ClickFullRowOf(3);
        ExpectLamp(run.F1, false);
        const ConfigModel& m = *w.Model;
        panelsim::StoredAction stored{1, m.Actions[1].Header, {}};
        for (int e = 1; e <= m.Actions[1].EventCount; ++e) stored.Events.push_back(m.Actions[1].Events[e].Frame);
        b.Core().SetStored({stored});
        b.Core().ClearRecord();
        for (auto& [x, panel] : run.Panels) panel->received.clear();
        if (twin) twin->received.clear();

        RecordingBoxes& boxes = run.P.Boxes;
        std::unique_ptr<FakePanel> second;
        std::function<void()> meanwhile = [&] {
          // Upload's save question comes first.
          if (boxes.Questions.back().Text == Utf8(kAskSaveChanges)) {
            boxes.WhileAsking = meanwhile;
            return;
          }
          if (c.ALeaves) run.Do({Act::Close, 2, false, ""});
          second = run.AnotherConnection(3);
        };
        boxes.WhileAsking = meanwhile;
        boxes.NextConfirm = true;
        // What a connection from B's address other than B received: the
        // program's own network query aside.
        const auto besidesQuery = [](const FakePanel* p) { return p ? BesidesJoinQuery(p->received) : QByteArray(); };
        const auto elsewhere = [&] {
          return !besidesQuery(second.get()).isEmpty() || !besidesQuery(twin.get()).isEmpty();
        };
        // What B received, Upload's record acknowledgements aside, and those alone.
        const auto bCommands = [&] {
          std::vector<std::string> lines;
          for (const std::string& line : b.Core().RecordLines())
            if (!line.starts_with("F5 ")) lines.push_back(line);
          return lines;
        };
        const auto bAcks = [&] {
          return std::ranges::count_if(b.Core().RecordLines(),
                                       [](const std::string& line) { return line.starts_with("F5 "); });
        };
        // Until B has taken that many frames of a command, or another took it.
        const auto tookCommand = [&](size_t frames) {
          return transfertest::Until([&] { return bCommands().size() >= frames || elsewhere(); });
        };
        // Nothing reached another connection, the network query aside.
        const auto expectNothingElsewhere = [&] {
          for (FakePanel* p : {second.get(), twin.get()}) {
            if (!p) continue;
            EXPECT_EQ(BytesToSpacedHex(BesidesJoinQuery(transfertest::ReceivedBeforeAFence(server, *p)).toStdString()),
                      "");
          }
          run.ExpectNothingSent();
        };

        std::vector<std::string> want;
        if (command == "Factory Default") {
          run.F1.FactoryDefalt1->trigger();
          want = {"F1 14 F2 0D 0A "};
        } else if (command == "Download") {
          run.F1.Download2->trigger();
          QTest::mouseClick(w.Form7->Button1, Qt::LeftButton);
          want = ExpectedFrames(m);
          for (std::string& f : want) f = BytesToSpacedHex(f);
        } else {
          run.F1.Download1->trigger();
          want = {"F1 51 F2 0D 0A "};
        }
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(tookCommand(want.size()));
        if (elsewhere()) {
          ADD_FAILURE() << "another connection from B's address took it: "
                        << BytesToSpacedHex(besidesQuery(second.get()).toStdString()) << "/ "
                        << BytesToSpacedHex(besidesQuery(twin.get()).toStdString());
          continue;
        }
        if (command == "Download") {
          ASSERT_TRUE(transfertest::Until(
              [&] { return w.Form7->Button1->text() == "Success" || !w.Form7->Download.Running(); }));
        }
        if (command == "Upload") {
          // Every record's acknowledgement in, the last one after the upload ends.
          const auto records = static_cast<std::ptrdiff_t>(1 + stored.Events.size());
          ASSERT_TRUE(transfertest::Until([&] { return !run.F1.Uploading() && bAcks() >= records; }));
          EXPECT_EQ(bAcks(), records);
          EXPECT_EQ(m.ActionCount, 1);
          EXPECT_EQ(static_cast<size_t>(m.Actions[1].EventCount), stored.Events.size());
        }
        EXPECT_EQ(bCommands(), want);
        expectNothingElsewhere();
        std::vector<std::string> asked;
        for (const RecordedBox& q : boxes.Questions)
          if (q.Text != Utf8(kAskSaveChanges)) asked.push_back(q.Text.toStdString());
        EXPECT_EQ(asked, std::vector<std::string>{question});
        EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();
        EXPECT_EQ(ShownAddress(*run.F1.IPEdit1), LampRun::Ip(3));
        ExpectLamp(run.F1, true);

        // The next command goes to B as well, with no question.
        boxes.Questions.clear();
        b.Core().ClearRecord();
        run.F1.On1->trigger();
        ASSERT_TRUE(tookCommand(1));
        EXPECT_EQ(b.Core().RecordLines(), std::vector<std::string>{"F1 15 F2 0D 0A "});
        expectNothingElsewhere();
        EXPECT_TRUE(boxes.Questions.empty());
      }
}

// The desktop's own boxes in place of the recorders while it lives, each
// answered with the mouse as it comes up (Yes to a question, OK to a
// warning), once what the test does while it is up has run.
struct DesktopBoxes {
  explicit DesktopBoxes(Forms& w) : W(w), Recording(w.S.Boxes) {
    W.S.Boxes = DesktopServices().Boxes;
    Poll.setInterval(10);
    QObject::connect(&Poll, &QTimer::timeout, [this] { Answer(); });
    Poll.start();
  }
  ~DesktopBoxes() { W.S.Boxes = Recording; }
  DesktopBoxes(const DesktopBoxes&) = delete;
  DesktopBoxes& operator=(const DesktopBoxes&) = delete;

  std::vector<std::string> Warnings() const { return Of(QMessageBox::Warning); }
  std::vector<std::string> Questions() const { return Of(QMessageBox::Question); }

  Forms& W;
  MessageBoxes* Recording;
  QTimer Poll;
  std::vector<std::pair<QMessageBox::Icon, QString>> Seen;
  // Each run once, while the next question or warning is up.
  std::function<void()> WhileAsking, WhileWarning;

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The waits of what runs meanwhile run this again for the same box.
    if (answering_ || !box || !box->isVisible()) return;
    answering_ = true;
    Seen.emplace_back(box->icon(), box->text());
    std::function<void()>& hook = box->icon() == QMessageBox::Warning ? WhileWarning : WhileAsking;
    if (const std::function<void()> meanwhile = std::exchange(hook, nullptr)) meanwhile();
    answering_ = false;
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    QTest::mouseClick(yes ? yes : box->button(QMessageBox::Ok), Qt::LeftButton);
  }
  std::vector<std::string> Of(QMessageBox::Icon icon) const {
    std::vector<std::string> texts;
    for (const auto& [i, text] : Seen)
      if (i == icon) texts.push_back(text.toStdString());
    return texts;
  }
  bool answering_ = false;
};

// The desktop's own boxes, answered with the mouse: while the question is
// up, a second connection from B's address comes and answers, or B leaves.
// Yes then sends to B alone, or the warning says B is gone.
TEST(CommandQuestion, WhileTheDesktopsBoxIsUpPanelsComeAndGo) {
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const bool bLeaves : {false, true}) {
      SCOPED_TRACE(std::string(v->Name) + (bLeaves ? ", B leaves" : ", a second arrives"));
      LampRun run(*v);
      run.F1.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.F1));
      run.Walk(kBsRowWhileALinked);
      if (::testing::Test::HasFatalFailure()) return;
      for (auto& [x, panel] : run.Panels) panel->received.clear();
      std::unique_ptr<FakePanel> second;
      std::vector<std::string> asked, warned;
      {
        DesktopBoxes boxes(run.P.W());
        boxes.WhileAsking = [&] {
          if (bLeaves) {
            run.Do({Act::Close, 3, false, ""});
          } else {
            second = run.AnotherConnection(3);
          }
        };
        run.F1.FactoryDefalt1->trigger();
        asked = boxes.Questions();
        warned = boxes.Warnings();
      }

      EXPECT_EQ(asked, std::vector<std::string>{"The panel shown (127.0.0.3) is not linked. Link it and send to it?"});
      if (bLeaves) {
        EXPECT_EQ(warned, std::vector<std::string>{"The connection from 127.0.0.3 that the question was about "
                                                   "closed before the answer: nothing was sent"});
        ExpectLamp(run.F1, false);
      } else {
        EXPECT_EQ(warned, std::vector<std::string>{});
        ASSERT_NE(second, nullptr);
        LinkServer& server = *run.F1.IdTCPServer1;
        EXPECT_EQ(BytesToSpacedHex(transfertest::ReceivedBeforeAFence(server, *run.Panels.at(3)).toStdString()),
                  "F1 14 F2 0D 0A ");
        EXPECT_EQ(BytesToSpacedHex(BesidesJoinQuery(transfertest::ReceivedBeforeAFence(server, *second)).toStdString()),
                  "");
        ExpectLamp(run.F1, true);
      }
      run.ExpectNothingSent();  // to A; to B, where it is still there, nothing more
    }
}

// Panel A uploads one action with two events and holds back its last
// record. "Start", with B shown (the question, if any, answered Yes), B
// linked meanwhile, or the lamp lit for A, sends nothing to either and one
// warning names A; the upload goes on: the last record, arriving while that
// warning is up or after it, is taken and acknowledged, and the project
// holds both events. "Start" then sends to the panel it would have sent to.
TEST(CommandQuestion, StartSendsNothingWhileAnUploadIsStillArriving) {
  enum class Meanwhile { BShown, BLinked, ALit };
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const Meanwhile then : {Meanwhile::BShown, Meanwhile::BLinked, Meanwhile::ALit})
      for (const bool whileWarned : {true, false}) {
        const bool bShown = then == Meanwhile::BShown;
        SCOPED_TRACE(std::string(v->Name) +
                     (bShown                       ? ", B shown"
                      : then == Meanwhile::BLinked ? ", B linked"
                                                   : ", the lamp lit for A") +
                     (whileWarned ? ", the last record while the warning is up" : ", the last record after it"));
        LampRun run(*v);
        Forms& w = run.P.W();
        // What A will upload: the records of a project made here.
        run.ShowWithAction({"PWR ON", "PWR OFF"});
        if (HasFatalFailure()) return;
        ASSERT_EQ(w.Model->Actions[1].EventCount, 2);
        const std::string header = w.Model->Actions[1].Header;
        const std::string first = w.Model->Actions[1].Events[1].Frame;
        const std::string last = w.Model->Actions[1].Events[2].Frame;

        run.Walk(Then(kALinks, {{Act::Connect, 3, true, kA}, {Act::Answer, 3, true, kA}}));
        if (HasFatalFailure()) return;
        FakePanel& a = *run.Panels.at(2);
        FakePanel& b = *run.Panels.at(3);
        run.F1.Download1->trigger();
        ASSERT_TRUE(run.F1.Uploading());
        a.socket.write(
            QByteArray::fromStdString(panelsim::ActionRecord(1, 1, 2, header) + panelsim::EventRecord(first)));
        const QByteArray taken("\xF1\x51\xF2\r\n\xF5\x51\x01\xF6\r\n\xF5\x53\x01\xF6\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return a.received.startsWith(taken); }, kWaitMs)) << a.Received();
        ASSERT_EQ(w.Model->ActionCount, 1);
        ASSERT_EQ(w.Model->Actions[1].EventCount, 1);
        if (then != Meanwhile::ALit) run.ClickFullRowOf(3);
        if (then == Meanwhile::BLinked) run.Do({Act::Reconnect, 0, true, kB});
        ExpectLamp(run.F1, !bShown);
        a.received.clear();
        b.received.clear();
        ASSERT_TRUE(run.P.Boxes.Boxes.empty()) << run.P.Boxes.Boxes[0].Text.toStdString();

        const QByteArray lastTaken("\xF5\x53\x01\xF6\r\n");
        const auto sendLast = [&] {
          a.socket.write(QByteArray::fromStdString(panelsim::EventRecord(last)));
          EXPECT_TRUE(QTest::qWaitFor([&] { return !run.F1.Uploading() && a.received == lastTaken; }, kWaitMs))
              << a.Received();
        };
        run.F1.Download2->trigger();
        TForm7& d = *w.Form7;
        ASSERT_TRUE(d.isVisible());
        {
          DesktopBoxes boxes(w);
          if (whileWarned) boxes.WhileWarning = sendLast;
          QTest::mouseClick(d.Button1, Qt::LeftButton);
          EXPECT_EQ(boxes.Questions(), std::vector<std::string>{});
          EXPECT_EQ(
              boxes.Warnings(),
              std::vector<std::string>{"The upload from the panel at 127.0.0.2 is still arriving: nothing was sent"});
        }
        EXPECT_FALSE(d.Download.Running());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Button1->text(), "Start");
        if (!whileWarned) {
          EXPECT_TRUE(run.F1.Uploading());
          sendLast();
        }
        EXPECT_FALSE(run.F1.Uploading());
        EXPECT_TRUE(run.F1.LogText().contains("upload complete!!!"));
        ASSERT_EQ(w.Model->ActionCount, 1);
        ASSERT_EQ(w.Model->Actions[1].EventCount, 2);
        EXPECT_EQ(BytesToSpacedHex(w.Model->Actions[1].Events[1].Frame), BytesToSpacedHex(first));
        EXPECT_EQ(BytesToSpacedHex(w.Model->Actions[1].Events[2].Frame), BytesToSpacedHex(last));

        // The upload over, "Start" goes: to B (after its question where it
        // is only shown), or to A.
        {
          DesktopBoxes boxes(w);
          QTest::mouseClick(d.Button1, Qt::LeftButton);
          EXPECT_EQ(boxes.Questions().size(), bShown ? 1u : 0u);
          EXPECT_EQ(boxes.Warnings(), std::vector<std::string>{});
        }
        EXPECT_TRUE(d.Download.Running());
        // All either panel received, the first "Start" sending nothing before it.
        const QByteArray clear("\xF1\x21\xF2\r\n");
        LinkServer& server = *run.F1.IdTCPServer1;
        EXPECT_EQ(BytesToSpacedHex(transfertest::ReceivedBeforeAFence(server, a).toStdString()),
                  BytesToSpacedHex((then == Meanwhile::ALit ? lastTaken + clear : lastTaken).toStdString()));
        EXPECT_EQ(BytesToSpacedHex(transfertest::ReceivedBeforeAFence(server, b).toStdString()),
                  then == Meanwhile::ALit ? "" : "F1 21 F2 0D 0A ");
        QTest::mouseClick(d.Button2, Qt::LeftButton);  // "Cancel": nothing answers here
        EXPECT_FALSE(d.Download.Running());
      }
}

// "Start" is refused only while an upload lasts, and every way it ends
// lets "Start" go (or refuse for its own reason). Panel A uploads one
// action announcing two events and sends only the first. The upload ends
// while Start's warning is up, as A falls silent (B connecting and
// answering meanwhile) or as A leaves; or "Open" ends it before "Start".
// The last record, a last action with no event and the silence after
// nothing or after part are the upload tests' own.
TEST(CommandQuestion, EveryEndOfAnUploadLetsStartGo) {
  enum class End { Silence, Leaves, Open };
  const struct {
    const char* Name;
    End How;
  } cases[] = {{"A falls silent", End::Silence}, {"A leaves", End::Leaves}, {"Open", End::Open}};
  const QString stillArriving = "The upload from the panel at 127.0.0.2 is still arriving: nothing was sent";
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(v->Name) + ", " + c.Name);
      LampRun run(*v);
      Forms& w = run.P.W();
      run.F1.UploadSilenceMs = 2000;
      run.ShowWithAction({"PWR ON", "PWR OFF"});
      if (HasFatalFailure()) return;
      const std::string header = w.Model->Actions[1].Header;
      const std::string first = w.Model->Actions[1].Events[1].Frame;
      run.Walk(kALinks);
      if (HasFatalFailure()) return;
      if (c.How == End::Open) run.Do({Act::Save, 0, true, kA});
      FakePanel& a = *run.Panels.at(2);
      run.F1.Download1->trigger();
      ASSERT_TRUE(run.F1.Uploading());
      a.socket.write(QByteArray::fromStdString(panelsim::ActionRecord(1, 1, 2, header) + panelsim::EventRecord(first)));
      const QByteArray taken("\xF1\x51\xF2\r\n\xF5\x51\x01\xF6\r\n\xF5\x53\x01\xF6\r\n");
      ASSERT_TRUE(QTest::qWaitFor([&] { return a.received == taken; }, kWaitMs)) << a.Received();
      a.received.clear();
      run.P.Boxes.Boxes.clear();
      if (c.How == End::Open) {
        run.Do({Act::Open, 0, true, kA});
        EXPECT_FALSE(run.F1.Uploading());
      }

      run.F1.Download2->trigger();
      TForm7& d = *w.Form7;
      ASSERT_TRUE(d.isVisible());
      std::vector<std::string> warned;
      std::vector<std::string> noticed;
      {
        DesktopBoxes boxes(w);
        boxes.WhileWarning = [&] {
          if (c.How == End::Silence) {
            run.Do({Act::Connect, 3, true, kA});
            run.Do({Act::Answer, 3, true, kA});
          } else {
            run.Do({Act::Close, 2, false, ""});
          }
          EXPECT_TRUE(transfertest::Until([&] { return !run.F1.Uploading(); }));
          // The ending's own word, shown without waiting (over the main window only).
          for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top);
                box && box->isVisible() && box->windowModality() == Qt::WindowModal) {
              noticed.push_back(box->text().toStdString());
              box->close();
            }
        };
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        warned = boxes.Warnings();
      }
      // The upload ran at the click, but for "Open", which had ended it.
      if (c.How != End::Open) {
        EXPECT_EQ(warned, std::vector<std::string>{stillArriving.toStdString()});
        EXPECT_EQ(noticed,
                  std::vector<std::string>{c.How == End::Silence
                                               ? "The panel at 127.0.0.2 sent nothing more for 2 s: the upload is "
                                                 "incomplete; 1 of the 1 actions it announced arrived, the last "
                                                 "with 1 of its 2 events, and what arrived is kept"
                                               : kUploadConnectionClosed});
        EXPECT_EQ(w.Model->Actions[1].EventCount, 1);  // what arrived is kept
        // "Start" again, now the upload has ended.
        run.P.Boxes.Boxes.clear();
        QTest::mouseClick(d.Button1, Qt::LeftButton);
      } else {
        EXPECT_EQ(warned, std::vector<std::string>{});
        EXPECT_EQ(w.Model->Actions[1].EventCount, 2);  // the project opened
      }
      EXPECT_FALSE(run.F1.Uploading());
      if (c.How == End::Leaves) {
        // No panel is left to take it: refused for that alone.
        EXPECT_EQ(run.P.Boxes.Boxes.size(), 1u);
        if (!run.P.Boxes.Boxes.empty()) {
          EXPECT_EQ(run.P.Boxes.Boxes[0].Text, Utf8(kDownloadNoPanel));
        }
        EXPECT_FALSE(d.Download.Running());
      } else {
        // A takes it, with nothing before it: the first "Start" sent nothing.
        EXPECT_TRUE(run.P.Boxes.Boxes.empty()) << run.P.Boxes.Boxes[0].Text.toStdString();
        EXPECT_TRUE(d.Download.Running());
        EXPECT_EQ(BytesToSpacedHex(transfertest::ReceivedBeforeAFence(*run.F1.IdTCPServer1, a).toStdString()),
                  "F1 21 F2 0D 0A ");
        QTest::mouseClick(d.Button2, Qt::LeftButton);  // "Cancel": nothing answers here
      }
      run.ExpectNothingSent();
      d.reject();
    }
}

// A download that cannot go says why without asking to link a panel.
TEST(CommandQuestion, NoQuestionForADownloadThatCannotGo) {
  const struct {
    const char* Name;
    int Events;  // of this many bytes each
    int Bytes;
    const char* Warning;
  } cases[] = {
      {"no event", 0, 0, kDownloadNoEvents},
      // The 16-bit addresses would wrap.
      {"past the panel's memory", 2, 35000, kDownloadPastEeprom},
  };
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(v->Name) + ", " + c.Name);
      LampRun run(*v);
      Forms& w = run.P.W();
      std::vector<std::string> events;
      for (int e = 0; e < c.Events; ++e) events.emplace_back(static_cast<size_t>(c.Bytes), static_cast<char>('A' + e));
      run.ShowWithAction(events);
      if (HasFatalFailure()) return;
      ASSERT_EQ(w.Model->Actions[1].EventCount, c.Events);
      // B shown beside A linked: a download that could go would ask.
      run.Walk(kBsRowWhileALinked);
      if (HasFatalFailure()) return;
      for (auto& [x, panel] : run.Panels) panel->received.clear();
      RecordingBoxes& boxes = run.P.Boxes;
      boxes.Boxes.clear();
      boxes.NextConfirm = true;
      run.F1.Download2->trigger();
      TForm7& d = *w.Form7;
      ASSERT_TRUE(d.isVisible());
      QTest::mouseClick(d.Button1, Qt::LeftButton);
      EXPECT_TRUE(boxes.Questions.empty()) << boxes.Questions[0].Text.toStdString();
      ASSERT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), c.Warning);
      EXPECT_EQ(boxes.Boxes[0].Caption, Utf8(v->BoxCaption));
      run.ExpectNothingSent();
      EXPECT_FALSE(d.Download.Running());
      EXPECT_EQ(d.Button1->text(), "Start");
      ExpectLamp(run.F1, false);
      d.reject();
    }
}

// "Upload" settles where it goes after its save question, which may take
// any time: the panel linked when it was chosen may be gone by the answer.
// Nothing is sent and nothing cleared unless a panel is there and linked.
TEST(CommandQuestion, UploadAsksAfterItsSaveQuestion) {
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const bool another : {false, true}) {
      SCOPED_TRACE(std::string(v->Name) + (another ? ", B connected" : ", A alone"));
      LampRun run(*v);
      run.F1.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.F1));
      AddKeyActionThroughDialog(run.P.W(), 1, 0);
      AddEveryKind(run.F1, 1);
      const int events = run.P.W().Model->Actions[1].EventCount;
      std::vector<Moment> moments = kALinks;
      if (another) moments.insert(moments.end(), {{Act::Connect, 3, true, kA}, {Act::Answer, 3, true, kA}});
      run.Walk(moments);
      if (::testing::Test::HasFatalFailure()) return;
      for (auto& [x, panel] : run.Panels) panel->received.clear();
      RecordingBoxes& boxes = run.P.Boxes;
      boxes.NextSaveAnswer = MessageBoxes::SaveAnswer::Discard;
      boxes.NextConfirm = false;
      boxes.WhileAsking = [&] { run.Do({Act::Close, 2, false, ""}); };
      run.F1.Download1->trigger();

      ASSERT_FALSE(boxes.Questions.empty());
      EXPECT_EQ(boxes.Questions[0].Text, Utf8(kAskSaveChanges));
      if (another) {
        ASSERT_EQ(boxes.Questions.size(), 2u);
        EXPECT_EQ(boxes.Questions[1].Text.toStdString(), kAsksForBInsteadOfA);
        EXPECT_TRUE(boxes.Boxes.empty());
      } else {
        EXPECT_EQ(boxes.Questions.size(), 1u);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, "No panel is linked: the configuration was left as it is");
      }
      run.ExpectNothingSent();
      EXPECT_FALSE(run.F1.Uploading());
      EXPECT_EQ(run.P.W().Model->ActionCount, 1);
      EXPECT_EQ(run.P.W().Model->Actions[1].EventCount, events);
    }
}

// A click on a device row fills the fields and leaves the list's columns
// where they were, also once Qt's delayed scroll to the clicked cell is due.
TEST_F(Link, ADeviceRowClickKeepsTheColumnsInPlace) {
  F1.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&F1));
  for (int i = 1; i <= 9; ++i)
    F1.F.Devices->Add(QStringLiteral("127.0.0.%1 255.255.255.0 127.0.0.1 4001").arg(i).toStdString());
  QScrollBar* sideways = F1.ListView3->horizontalScrollBar();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sideways->maximum() > 25; }, 2000));
  for (const int x : {0, 25}) {
    SCOPED_TRACE(x);
    F1.ListView3->scrollToTop();
    sideways->setValue(x);
    const QRect cell = F1.ListView3->visualRect(F1.ListView3->model()->index(1, 1));
    QTest::mouseClick(F1.ListView3->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(F1.IPEdit1->IPString(), "127.0.0.2");
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    EXPECT_EQ(sideways->value(), x);
    // The keys still bring the rows below into view, up or down only.
    for (int i = 0; i < 7; ++i) QTest::keyClick(F1.ListView3, Qt::Key_Down);
    EXPECT_EQ(F1.ListView3->currentRow(), 8);
    EXPECT_GT(F1.ListView3->verticalScrollBar()->value(), 0);
    EXPECT_EQ(sideways->value(), x);
  }
}

struct QuilletLink : Link {
  QuilletLink() : Link(kQuillet) {}
};

TEST_F(QuilletLink, EERomClearIsCommand21ToTheLinkedPanel) {
  auto a = Connect("127.0.0.2");
  ASSERT_TRUE(LinkPanelAt(F1, "127.0.0.2"));
  F1.EERomclear1->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a->received.size() >= 5; }, 2000));
  EXPECT_EQ(BytesToSpacedHex(a->Received()), "F1 21 F2 0D 0A ");
}

TEST(LinkStart, APortInUseIsReportedAndTheProgramGoesOn) {
  TestProgram first(kVantor);
  const quint16 port = first.W().Form1->IdTCPServer1->Port();
  // A second program on the same port.
  TestProgram second(kVantor, port);
  EXPECT_FALSE(second.W().Form1->IdTCPServer1->IsListening());
  QTest::qWait(10);
  ASSERT_EQ(second.Boxes.Boxes.size(), 1u);
  EXPECT_TRUE(second.Boxes.Boxes[0].Text.contains(QString::number(port)));
}

}  // namespace
