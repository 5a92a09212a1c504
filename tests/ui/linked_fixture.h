#pragma once
// The program linked to a simulated panel on loopback, for the transfers'
// tests and the screenshot program.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <string>
#include <vector>

#include "fakepanel.h"
#include "link/server.h"
#include "panelsim_frames.h"
#include "project_fixture.h"
#include "tools/panelsim/panelsim.h"
#include "ui/tform1.h"
#include "ui/tform7.h"
#include "ui_fixture.h"

namespace transfertest {

using panelsim::Faults;
using panelsim::Phase;
using panelsim::StepSel;

// How long a transfer may take before a test gives up on it, only to end a
// hang: ten times and more the longest here takes on a quiet machine (a
// download at the real frame gap, about 1.6 s).
inline constexpr int kWaitMs = 20000;

// Runs the event loop until the condition holds. QTest::qWaitFor sleeps
// between rounds, which would cost every exchange with the panel in this
// same thread ten milliseconds.
template <class Pred>
bool Until(Pred done, int ms = kWaitMs) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check, limit;
  check.setTimerType(Qt::PreciseTimer);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  check.start(1);
  limit.setSingleShot(true);
  limit.start(ms);
  loop.exec();
  return done();
}

// A line no road of the program writes, for the absence checks below.
inline const std::string kFence("\xF1\x7E\xF2", 3);

// The program's connection from `ip` (and `port`, where given), or -1.
inline int IndexOfPeer(const LinkServer& server, const QString& ip, quint16 port = 0) {
  for (int n = 0; n < server.Count(); ++n)
    if (server.PeerIp(n) == ip && (port == 0 || server.PeerPort(n) == port)) return n;
  return -1;
}

// What the program wrote to the fake panel since its `received` was last
// cleared, taken once a line the server writes to it now has arrived: the
// connection keeps the order, so whatever came before is in by then. The
// line is taken off, and `received` cleared.
inline QByteArray ReceivedBeforeAFence(LinkServer& server, FakePanel& p) {
  const int n = IndexOfPeer(server, p.socket.localAddress().toString(), p.Port());
  const QByteArray fence = QByteArray::fromStdString(kFence + "\r\n");
  EXPECT_GE(n, 0) << "the program does not list the panel's connection";
  EXPECT_TRUE(n >= 0 && server.WriteLine(n, kFence));
  EXPECT_TRUE(Until([&] { return p.received.endsWith(fence); }));
  QByteArray before = p.received;
  if (before.endsWith(fence)) before.chop(fence.size());
  p.received.clear();
  return before;
}

// The frames of a download as the layout gives them, from the model.
inline std::vector<std::string> ExpectedFrames(const ConfigModel& m) {
  std::vector<std::string> out{simtest::Command(0x21)};
  int addr = 0x90 + 3;
  for (int a = 1; a <= m.ActionCount; ++a) addr += 6 + 2 * m.Actions[a].EventCount;
  for (int a = 1; a <= m.ActionCount; ++a)
    for (int e = 1; e <= m.Actions[a].EventCount; ++e) {
      std::string frame = m.Actions[a].Events[e].Frame;
      frame[1] = static_cast<char>(e >> 8);
      frame[2] = static_cast<char>(e);
      out.push_back(simtest::DownloadFrame(a, m.Actions[a].Header, addr, frame));
      addr += static_cast<int>(frame.size());
    }
  out.push_back(simtest::Closing(addr));
  return out;
}

// A panel that misbehaves in one way, at step k of a phase (0: every step).
inline Faults One(StepSel Faults::*fault, Phase in, int k) {
  Faults f;
  f.*fault = StepSel::At(in, k);
  return f;
}

// The program and a simulated panel linked to it as connection 0.
struct Linked {
  explicit Linked(const Variant& v, Faults faults = {}, int gapMs = 10)
      : P(v), F1(*P.W().Form1), D(*P.W().Form7), Sim(Settings(v), Link(F1), faults) {
    P.W().Config.FrameGapMs = gapMs;
    EXPECT_TRUE(Sim.ConnectTo(QHostAddress(QStringLiteral("127.0.0.1"))));
    EXPECT_TRUE(Until([&] { return F1.IdTCPServer1->Count() == 1; }));
    EXPECT_TRUE(LinkPanelAt(F1, QStringLiteral("127.0.0.2")));
  }
  static panelsim::PanelSettings Settings(const Variant& v) {
    panelsim::PanelSettings s;
    s.Model = &v;
    return s;
  }
  static panelsim::LinkSettings Link(TForm1& f) {
    panelsim::LinkSettings l;
    l.ConfiguratorPort = f.IdTCPServer1->Port();
    l.ListenAddress = QHostAddress();  // told to connect, no discovery
    l.SourcePort = 0;                  // tests run side by side
    return l;
  }

  // Actions with every kind of event, none empty; key 10 where the build has it.
  void MakeProject() {
    Forms& w = P.W();
    AddKeyActionThroughDialog(w, 2, 2, 4);
    AddEveryKind(F1, 1);
    AddEveryKind(F1, 2);
    if (w.V.HasKey10Dialog) {
      AddKeyActionThroughDialog(w, 10, 1);
      AddEveryKind(F1, 4);
    }
    AddKeyActionThroughDialog(w, 1, 1, 1);
    AddEveryKind(F1, 5);
    ASSERT_TRUE(P.Boxes.Boxes.empty()) << P.Boxes.Boxes[0].Text.toStdString();
  }

  std::string SaveAs(const std::string& name) {
    P.Files.NextSave = QString::fromStdString((P.Dir.Path() / name).string());
    F1.Saveas1Click();
    return P.Dir.Read(name + ".dat");
  }

  bool Download() {
    D.Button1Click();
    return Until([&] { return D.Button1->text() == "Success"; }, kWaitMs);
  }
  // Ends when the download stops, one way or another.
  bool WaitStopped() {
    return Until([&] { return !D.Download.Running(); }, kWaitMs);
  }
  bool Upload(int ms = kWaitMs) {
    F1.QelButton8Click();
    F1.Download1Click();
    return Until([&] { return !F1.Uploading(); }, ms);
  }
  int Events() const {
    int n = 0;
    for (int a = 1; a <= F1.F.Model->ActionCount; ++a) n += F1.F.Model->Actions[a].EventCount;
    return n;
  }
  QStringList BoxTexts() const {
    QStringList t;
    for (const RecordedBox& b : P.Boxes.Boxes) t << b.Text;
    return t;
  }
  std::vector<std::string> Record() const { return Sim.Core().RecordLines(); }
  // The panel's record once a line the server writes to it now has arrived,
  // that line left out: whatever the program wrote before is in by then.
  std::vector<std::string> RecordBeforeAFence() {
    const std::string fence = BytesToSpacedHex(kFence + "\r\n");
    const int n = IndexOfPeer(*F1.IdTCPServer1, QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(n >= 0 && F1.IdTCPServer1->WriteLine(n, kFence));
    EXPECT_TRUE(Until([&] { return !Record().empty() && Record().back() == fence; }));
    std::vector<std::string> r = Record();
    if (!r.empty() && r.back() == fence) r.pop_back();
    return r;
  }

  TestProgram P;
  TForm1& F1;
  TForm7& D;
  panelsim::PanelSim Sim;
};

}  // namespace transfertest
