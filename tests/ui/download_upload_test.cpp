// Download to and upload from the simulated panel on loopback, through the
// dialog's buttons and the main window's handlers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <sys/socket.h>

#include "bytes.h"
#include "fakepanel.h"
#include "linked_fixture.h"
#include "link/server.h"
#include "model/hex.h"
#include "model/projectfile.h"
#include "panelsim_frames.h"
#include "project_fixture.h"
#include "tools/panelsim/panelsim.h"
#include "tools/panelsim/protocol.h"
#include "ui/tform7.h"
#include "ui/tform8.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;
using panelsim::Faults;
using panelsim::Phase;
using panelsim::StepSel;

using transfertest::ExpectedFrames;
using transfertest::kWaitMs;
using transfertest::Linked;
using transfertest::One;
using transfertest::Until;

class RoundTrip : public ::testing::TestWithParam<const Variant*> {};
INSTANTIATE_TEST_SUITE_P(Builds, RoundTrip, ::testing::Values(&kVantor, &kQuillet),
                         [](const auto& info) { return info.param->Name; });

TEST_P(RoundTrip, OpenedProjectDownloadedClearedUploadedSavesTheSameBytes) {
  const Variant& v = *GetParam();
  Linked t(v, {}, 55);  // the real gap
  t.MakeProject();
  const std::string before = t.SaveAs("before");
  ASSERT_FALSE(before.empty());
  t.P.Files.NextOpen = QString::fromStdString((t.P.Dir.Path() / "before.dat").string());
  t.F1.Open1Click();
  // Sorting moves rows only: the wire carries record numbers in record order.
  t.F1.ListView1ColumnClick(2);
  const int events = t.Events();

  std::vector<qint64> writes;
  QElapsedTimer clock;
  clock.start();
  // Timed where the frames are written: when the panel reads them depends on
  // how busy the machine is.
  const QMetaObject::Connection watch = QObject::connect(t.F1.IdTCPServer1, &LinkServer::Wrote,
                                                         [&](int, qsizetype) { writes.push_back(clock.elapsed()); });

  t.D.Button1Click();
  EXPECT_EQ(t.D.Label1->text(), "Done:" + QString::number(100 / (events + 2)) + "%");
  ASSERT_TRUE(Until([&] { return t.D.Button1->text() == "Downloading"; }));
  ASSERT_TRUE(Until([&] { return t.D.Button1->text() == "Success"; }));
  EXPECT_EQ(t.D.Label1->text(), "Done:100%");
  EXPECT_EQ(t.D.ProgressBar1->maximum(), events + 2);
  EXPECT_EQ(t.D.ProgressBar1->value(), events + 2);
  EXPECT_FALSE(t.D.Timer1->isActive());
  EXPECT_TRUE(t.Sim.Problems().isEmpty()) << t.Sim.Problems().join("; ").toStdString();
  EXPECT_EQ(t.Sim.Core().CommittedDownloads(), 1);
  const std::vector<std::string> want = ExpectedFrames(*t.F1.F.Model);
  ASSERT_EQ(want.size(), static_cast<size_t>(events + 2));
  const std::vector<std::string> got = t.Record();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], BytesToSpacedHex(want[i])) << i;

  QObject::disconnect(watch);
  // Never closer than the gap (a millisecond of slack for the clocks' rounding).
  ASSERT_EQ(writes.size(), want.size());
  for (size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], 55 - 1) << i;
  const QString log = t.F1.LogText();
  EXPECT_TRUE(log.contains("download success!"));
  EXPECT_TRUE(log.contains("Download complete"));
  EXPECT_EQ(log.contains("next addr:"), v.LogsNextAddress);

  t.D.Button1Click();  // "Success" closes
  EXPECT_TRUE(t.F1.LogText().contains("form7.close!"));

  ASSERT_TRUE(t.Upload());
  EXPECT_TRUE(t.F1.LogText().contains("upload complete!!!"));
  EXPECT_EQ(t.Events(), events);
  EXPECT_FALSE(t.F1.ProjectChanged());  // an uploaded project counts as kept
  EXPECT_TRUE(t.P.Boxes.Boxes.empty()) << t.BoxTexts().join("; ").toStdString();
  EXPECT_EQ(BytesToSpacedHex(t.SaveAs("after")), BytesToSpacedHex(before));
  EXPECT_TRUE(t.Sim.Problems().isEmpty()) << t.Sim.Problems().join("; ").toStdString();
}

// The field engineer's road: a project made and saved with "Save" at the
// desk, where the panel fields show `savedAt` (nothing: 0.0.0.0 is saved);
// on site the panel joins and links as scripts/run links it, and the
// project is opened: the fields show the file's address, the lamp is dark.
struct OnSite {
  OnSite(const Variant& v, const QString& savedAt) : P(v), F1(*P.W().Form1), D(*P.W().Form7) {
    Forms& w = P.W();
    w.Config.FrameGapMs = 10;
    P.Dialogs.ShowThem = true;
    AddKeyActionThroughDialog(w, 2, 2, 4);
    AddEveryKind(F1, 1);
    AddKeyActionThroughDialog(w, 1, 1, 1);
    AddEveryKind(F1, 2);
    if (!savedAt.isEmpty()) F1.IPEdit1->SetIPString(savedAt);
    F1.Save1->trigger();
    for (const auto& file : fs::directory_iterator(P.Dir.Path() / "Library" / "File"))
      P.Files.NextOpen = QString::fromStdString(file.path().string());

    panelsim::LinkSettings link = Linked::Link(F1);
    Sim = std::make_unique<panelsim::PanelSim>(Linked::Settings(v), link);
    EXPECT_TRUE(Sim->ConnectTo(QHostAddress(QStringLiteral("127.0.0.1"))));
    EXPECT_TRUE(Until([&] { return F1.IdTCPServer1->Count() == 1; }));
    for (int i = 0; i < 10; ++i) F1.Timer1Timer();  // the join check asks; the panel answers
    EXPECT_TRUE(Until([&] { return !F1.QelBmpButton1->isEnabled(); }));
    EXPECT_EQ(F1.IPEdit1->IPString(), "127.0.0.2");

    F1.Open1->trigger();
    EXPECT_EQ(F1.IPEdit1->IPString(), savedAt.isEmpty() ? "0.0.0.0" : savedAt);
    EXPECT_TRUE(F1.QelBmpButton1->isEnabled());
    EXPECT_TRUE(P.Boxes.Boxes.empty()) << P.Boxes.Boxes[0].Text.toStdString();
    Sim->Core().ClearRecord();
  }
  std::vector<std::string> Record() const { return Sim->Core().RecordLines(); }
  // The question's text, for the panel fields showing `savedAt`.
  static QString Question(const QString& savedAt) {
    return "No panel with the address shown (" + (savedAt.isEmpty() ? QString("0.0.0.0") : savedAt) +
           ") is connected. Link the panel at 127.0.0.2 and send to it?";
  }

  TestProgram P;
  TForm1& F1;
  TForm7& D;
  std::unique_ptr<panelsim::PanelSim> Sim;
};

// The desktop's own question box, answered by a key as it comes up; what
// its default and Escape buttons were.
struct RealBoxAnswer {
  explicit RealBoxAnswer(int key) {
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [this, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      poll.stop();
      Text = box->text();
      const QAbstractButton* no = box->button(QMessageBox::No);
      DefaultIsNo = no && box->defaultButton() == no;
      EscapeIsNo = no && box->escapeButton() == no;
      QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    poll.start();
  }
  QTimer poll;
  QString Text;
  bool DefaultIsNo = false, EscapeIsNo = false;
};

struct MainRoad : ::testing::TestWithParam<std::tuple<const Variant*, const char*>> {};

// Download asks once to link the panel there; No, Return and Escape send
// nothing; Yes links and shows it and downloads exactly the project; the
// upload that follows asks nothing and reads it back.
TEST_P(MainRoad, AProjectOpenedOnSiteDownloadsToTheLinkedPanelAfterOneQuestion) {
  const Variant& v = *std::get<0>(GetParam());
  const QString savedAt = std::get<1>(GetParam());
  OnSite t(v, savedAt);
  RecordingBoxes& boxes = t.P.Boxes;
  const int events = [&] {
    int n = 0;
    for (int a = 1; a <= t.F1.F.Model->ActionCount; ++a) n += t.F1.F.Model->Actions[a].EventCount;
    return n;
  }();
  t.F1.Download2->trigger();
  ASSERT_TRUE(t.D.isVisible());

  boxes.NextConfirm = false;
  QTest::mouseClick(t.D.Button1, Qt::LeftButton);
  ASSERT_EQ(boxes.Questions.size(), 1u);
  EXPECT_EQ(boxes.Questions[0].Text, OnSite::Question(savedAt));
  EXPECT_EQ(boxes.Questions[0].Caption, Utf8(v.BoxCaption));
  boxes.Questions.clear();
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
    MessageBoxes* recording = t.P.W().S.Boxes;
    t.P.W().S.Boxes = DesktopServices().Boxes;
    RealBoxAnswer answer(key);
    QTest::mouseClick(t.D.Button1, Qt::LeftButton);
    t.P.W().S.Boxes = recording;
    EXPECT_EQ(answer.Text, OnSite::Question(savedAt));
    EXPECT_TRUE(answer.DefaultIsNo);
    EXPECT_TRUE(answer.EscapeIsNo);
  }
  EXPECT_FALSE(t.D.Download.Running());
  EXPECT_TRUE(t.D.isVisible());
  EXPECT_TRUE(t.F1.QelBmpButton1->isEnabled());
  EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();

  boxes.NextConfirm = true;
  QTest::mouseClick(t.D.Button1, Qt::LeftButton);
  ASSERT_EQ(boxes.Questions.size(), 1u);
  boxes.Questions.clear();
  EXPECT_EQ(t.F1.IPEdit1->IPString(), "127.0.0.2");
  // The panel's full row: the port it reported (its own end's).
  QString row;
  for (int r = 0; r < t.F1.ListView3->Count(); ++r)
    if (t.F1.ListView3->SubItem(r, 0).startsWith("127.0.0.2 255.0.0.0 127.0.0.1 ")) row = t.F1.ListView3->SubItem(r, 0);
  EXPECT_EQ(t.F1.IPEdit2->IPString(), "255.0.0.0");
  EXPECT_EQ(t.F1.IPEdit3->IPString(), "127.0.0.1");
  EXPECT_EQ(t.F1.QelEdit1->text(), row.section(u' ', 3));
  EXPECT_FALSE(t.F1.QelBmpButton1->isEnabled());
  EXPECT_EQ(t.F1.F.Link->PanelIp, "127.0.0.2");
  ASSERT_TRUE(Until([&] { return t.D.Button1->text() == "Success"; }));
  // All the panel received: the answers No sent nothing before it.
  const std::vector<std::string> want = ExpectedFrames(*t.F1.F.Model);
  const std::vector<std::string> got = t.Record();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], BytesToSpacedHex(want[i])) << i;
  QTest::mouseClick(t.D.Button1, Qt::LeftButton);  // "Success" closes
  EXPECT_FALSE(t.D.isVisible());

  t.F1.Download1->trigger();
  EXPECT_TRUE(boxes.Questions.empty()) << boxes.Questions[0].Text.toStdString();
  ASSERT_TRUE(Until([&] { return !t.F1.Uploading(); }));
  EXPECT_TRUE(t.F1.LogText().contains("upload complete!!!"));
  int back = 0;
  for (int a = 1; a <= t.F1.F.Model->ActionCount; ++a) back += t.F1.F.Model->Actions[a].EventCount;
  EXPECT_EQ(back, events);
  EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();
  EXPECT_TRUE(t.Sim->Problems().isEmpty()) << t.Sim->Problems().join("; ").toStdString();
}

// Set IP, after the same opening: the dialog stays open on No, and on Yes
// the panel takes the settings the dialog holds.
TEST_P(MainRoad, SetIpAfterOpenAsksOnceThenSendsTheDialogsSettings) {
  const Variant& v = *std::get<0>(GetParam());
  const QString savedAt = std::get<1>(GetParam());
  OnSite t(v, savedAt);
  RecordingBoxes& boxes = t.P.Boxes;
  t.F1.Reset1->trigger();
  TForm8& d = *t.P.W().Form8;
  ASSERT_TRUE(d.isVisible());
  d.MaskEdit1->setText("127.0.0.9");
  d.MaskEdit2->setText("255.0.0.0");
  d.MaskEdit3->setText("127.0.0.1");
  d.MaskEdit4->setText("4001");
  boxes.NextConfirm = false;
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  ASSERT_EQ(boxes.Questions.size(), 1u);
  EXPECT_EQ(boxes.Questions[0].Text, OnSite::Question(savedAt));
  EXPECT_TRUE(d.isVisible());

  boxes.NextConfirm = true;
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(t.F1.QelBmpButton1->isEnabled());
  ASSERT_TRUE(Until([&] { return !t.Record().empty(); }));
  // All the panel received: No sent nothing before it.
  EXPECT_EQ(t.Record(), (std::vector<std::string>{"F1 12 7F 00 00 09 0F A1 FF 00 00 00 7F 00 00 01 F2 0D 0A "}));
  EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SavedWith, MainRoad,
                         ::testing::Combine(::testing::Values(&kVantor, &kQuillet),
                                            ::testing::Values("", "192.168.1.100")),
                         [](const auto& info) {
                           return std::get<0>(info.param)->Name +
                                  std::string(*std::get<1>(info.param) ? "_ThePanelAt192_168_1_100" : "_NoPanel");
                         });

// What the panel does wrong during a download, and how the download ends.
struct DownloadFault {
  const char* Name;
  Faults Panel;
  bool Succeeds;
  int FramesSent;  // when it fails: frames the panel received, the clear included; 0: all
};
void PrintTo(const DownloadFault& f, std::ostream* os) { *os << f.Name; }

std::vector<DownloadFault> DownloadFaultCases() {
  Faults refuseEvent, refuseClear, refuseClosing;
  refuseEvent.RefuseEvent = 3;
  refuseClear.RefuseClear = true;
  refuseClosing.RefuseClosing = true;
  return {{"RefusedEvent", refuseEvent, false, 4},
          {"RefusedClear", refuseClear, false, 1},
          {"RefusedClosing", refuseClosing, false, 0},
          {"SplitAnswers", One(&Faults::SplitAt, Phase::Download, 3), true, 0},
          {"JoinedAnswer", One(&Faults::JoinAt, Phase::Download, 2), true, 0}};
}

class DownloadFaults : public ::testing::TestWithParam<DownloadFault> {};
INSTANTIATE_TEST_SUITE_P(Panel, DownloadFaults, ::testing::ValuesIn(DownloadFaultCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(DownloadFaults, EndAsExpected) {
  const DownloadFault& c = GetParam();
  Linked t(kVantor, c.Panel);
  t.MakeProject();
  const size_t all = static_cast<size_t>(t.Events() + 2);
  t.D.Button1Click();
  ASSERT_TRUE(t.WaitStopped());
  if (c.Succeeds) {
    EXPECT_EQ(t.D.Button1->text(), "Success");
    EXPECT_EQ(t.Sim.Core().CommittedDownloads(), 1);
    EXPECT_TRUE(t.P.Boxes.Boxes.empty());
    return;
  }
  EXPECT_EQ(t.D.Button1->text(), "Start");
  ASSERT_EQ(t.BoxTexts(), QStringList{"Download Fail!"});
  EXPECT_FALSE(t.P.Boxes.Boxes[0].Modal);
  EXPECT_TRUE(t.F1.LogText().contains("Ack 00"));
  EXPECT_FALSE(t.D.Timer1->isActive());
  EXPECT_EQ(t.RecordBeforeAFence().size(), c.FramesSent ? static_cast<size_t>(c.FramesSent) : all);
  if (!c.FramesSent) {
    EXPECT_EQ(t.D.Label1->text(), "Done:100%");
  }

  // The user begins again, and the panel takes it this time.
  t.Sim.SetFaults({});
  t.Sim.Core().ClearRecord();
  ASSERT_TRUE(t.Download());
  EXPECT_EQ(t.Record().size(), all);
  EXPECT_EQ(t.Sim.Core().CommittedDownloads(), 1);
}

TEST(DownloadWaits, ASilentPanelWaitsUntilCancelAndLateAnswersAreIgnored) {
  Linked t(kVantor, One(&Faults::SilentAt, Phase::Download, 3));
  t.MakeProject();
  t.D.Button1Click();
  ASSERT_TRUE(Until([&] { return t.Record().size() == 3; }));
  QTest::qWait(150);
  EXPECT_TRUE(t.D.Download.Running());
  EXPECT_EQ(t.D.Button1->text(), "Downloading");
  EXPECT_EQ(t.Record().size(), 3u);
  EXPECT_TRUE(t.P.Boxes.Boxes.empty());
  t.D.Button2Click();
  EXPECT_FALSE(t.D.Download.Running());
  EXPECT_FALSE(t.D.Timer1->isActive());
  EXPECT_TRUE(t.F1.LogText().contains("form7.close!"));

  // An answer that comes after "Cancel" changes nothing.
  t.Sim.SetFaults({});
  t.Sim.SendRaw(B({0xF5, 0x00, 0x01}));
  ASSERT_TRUE(Until([&] { return t.F1.LogText().contains("ack ignored, not the awaited step"); }));
  EXPECT_EQ(t.RecordBeforeAFence().size(), 3u);

  t.D.FormShow();
  ASSERT_TRUE(t.Download());
  EXPECT_EQ(t.Sim.Core().CommittedDownloads(), 1);
  EXPECT_TRUE(t.Sim.Problems().isEmpty()) << t.Sim.Problems().join("; ").toStdString();
}

TEST(DownloadWaits, AClosedConnectionEndsTheDownloadWithAWarning) {
  Linked t(kVantor, One(&Faults::DropAfter, Phase::Download, 3));
  t.MakeProject();
  t.D.Button1Click();
  ASSERT_TRUE(t.WaitStopped());
  EXPECT_EQ(t.D.Button1->text(), "Start");
  ASSERT_EQ(t.P.Boxes.Boxes.size(), 1u);
  EXPECT_TRUE(t.P.Boxes.Boxes[0].Text.contains("connection closed"));
  EXPECT_FALSE(t.P.Boxes.Boxes[0].Modal);
  EXPECT_EQ(t.F1.IdTCPServer1->Count(), 0);
}

TEST(DownloadStart, NothingIsSentWithoutAPanelAnEventOrRoom) {
  {
    TestProgram p(kVantor);
    AddKeyActionThroughDialog(p.W(), 1, 0);
    AddEveryKind(*p.W().Form1, 1);
    p.W().Form1->Download2Click();
    ASSERT_FALSE(p.Dialogs.Shown.empty());
    EXPECT_EQ(p.Dialogs.Shown.back(), p.W().Form7);
    p.W().Form7->Button1Click();
    ASSERT_EQ(p.Boxes.Boxes.size(), 1u);
    EXPECT_TRUE(p.Boxes.Boxes[0].Text.startsWith("No panel is linked"));
    EXPECT_FALSE(p.W().Form7->Download.Running());
    EXPECT_EQ(p.W().Form7->Button1->text(), "Start");
  }
  Linked t(kVantor);
  AddKeyActionThroughDialog(t.P.W(), 1, 0);  // an action, but no event
  t.D.Button1Click();
  // The 16-bit addresses would wrap: 200 events of 400 bytes.
  AddKeyActionThroughDialog(t.P.W(), 2, 0);
  for (int i = 0; i < 200; ++i) {
    t.F1.Memo1Bytes->SetBytes(std::string(400, static_cast<char>('A' + i % 26)));
    t.F1.QelButton12Click();
  }
  t.D.Button1Click();
  ASSERT_EQ(t.P.Boxes.Boxes.size(), 2u);
  EXPECT_TRUE(t.P.Boxes.Boxes[0].Text.startsWith("There is no event"));
  EXPECT_TRUE(t.P.Boxes.Boxes[1].Text.contains("does not fit"));
  EXPECT_TRUE(t.RecordBeforeAFence().empty());
  EXPECT_FALSE(t.D.Download.Running());
}

// A second panel on connection 1 answers too, and SelectedLink moves to it.
TEST(TransferLinks, OnlyTheTransfersOwnConnectionCounts) {
  Linked t(kVantor);
  t.MakeProject();
  FakePanel other("127.0.0.3", t.F1.IdTCPServer1->Port());
  ASSERT_TRUE(Until([&] { return t.F1.IdTCPServer1->Count() == 2; }));
  const int events = t.Events();

  t.D.Button1Click();
  t.F1.F.Link->SelectedLink = 1;  // the rest still goes to the panel the download began on
  other.socket.write(QByteArray("\xF5\x21\x01", 3));
  other.socket.flush();
  ASSERT_TRUE(t.Download());
  EXPECT_EQ(t.Record().size(), static_cast<size_t>(events + 2));
  EXPECT_TRUE(t.F1.LogText().contains("ack ignored, not from the download's connection"));
  EXPECT_TRUE(other.received.isEmpty());

  // An upload from the panel; the other connection's records are not taken.
  t.F1.F.Link->SelectedLink = 0;
  t.F1.QelButton8Click();
  t.F1.Download1Click();
  t.F1.F.Link->SelectedLink = 1;  // acknowledgements go to the record's own connection
  std::string record = B({0xF5, 0x51, 0x01, 0x01, 0x00, 0x01, 0x09, 0x00, 0x01, 0xF6});
  record += Crc16Bytes(record);
  other.socket.write(QByteArray(record.data(), static_cast<qsizetype>(record.size())));
  other.socket.flush();
  ASSERT_TRUE(Until([&] { return !t.F1.Uploading(); }));
  EXPECT_EQ(t.Events(), events);
  EXPECT_EQ(transfertest::ReceivedBeforeAFence(*t.F1.IdTCPServer1, other), QByteArray());
  EXPECT_TRUE(t.F1.LogText().contains(QString::fromUtf8("ID1\xEF\xBC\x9A")));
  EXPECT_TRUE(t.P.Boxes.Boxes.empty()) << t.BoxTexts().join("; ").toStdString();
}

// Lets a timer's tick through after running `before` once.
struct BeforeTick : QObject {
  std::function<void()> before;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Timer && before) std::exchange(before, nullptr)();
    return false;
  }
};

// A panel resets its connection (SO_LINGER 0) after acknowledging four
// frames of a download, and another panel connects: a reset is a close (the
// fields keep the panel), so the next download first asks to link the other
// panel, and goes nowhere on No; once its row is clicked, it goes to it. The reset is noticed by the read
// that finds it, or by the next frame's write when it comes just before it.
TEST(TransferLinks, AfterAResetMidDownloadTheNextPanelTakesTheDownload) {
  for (const bool atTheWrite : {false, true}) {
    SCOPED_TRACE(atTheWrite ? "met by the next frame" : "read");
    TestProgram p(kVantor);
    Forms& w = p.W();
    TForm1& f1 = *w.Form1;
    TForm7& d = *w.Form7;
    w.Config.FrameGapMs = 10;
    AddKeyActionThroughDialog(w, 1, 0);
    AddEveryKind(f1, 1);
    const quint16 port = f1.IdTCPServer1->Port();
    const auto send = [](FakePanel& panel, const std::string& bytes) {
      panel.socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
      panel.socket.flush();
    };
    const auto settings = [](uint32_t ip) {
      return panelsim::NetSettingsAnswer(0x11, ip, 4001, 0xFF000000, 0x7F000001);
    };
    const auto lines = [](const FakePanel& panel) { return panel.received.count("\r\n"); };

    FakePanel reset("127.0.0.7", port);
    ASSERT_TRUE(Until([&] { return f1.IdTCPServer1->Count() == 1; }));
    send(reset, settings(0x7F000007));
    ASSERT_TRUE(Until([&] { return f1.IPEdit1->IPString() == "127.0.0.7"; }));
    const auto resetNow = [&] {
      const linger abortive{1, 0};
      ASSERT_EQ(setsockopt(static_cast<int>(reset.socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                           sizeof abortive),
                0);
      reset.socket.abort();
    };
    // The timer that writes the frame after an acknowledgement.
    QTimer* frameTimer = nullptr;
    for (QTimer* t : d.findChildren<QTimer*>())
      if (t->isSingleShot()) frameTimer = t;
    ASSERT_NE(frameTimer, nullptr);
    BeforeTick tick;
    frameTimer->installEventFilter(&tick);

    d.Button1Click();
    for (int k = 0; k < 4; ++k) {  // the clear command, then three events
      ASSERT_TRUE(Until([&] { return lines(reset) > k; }));
      if (k == 3 && atTheWrite) tick.before = resetNow;
      send(reset, panelsim::TransferAck(k == 0 ? 0x21 : 0x00, true));
    }
    if (!atTheWrite) resetNow();
    ASSERT_TRUE(Until([&] { return f1.IdTCPServer1->Count() == 0 && !d.Download.Running(); }));
    EXPECT_FALSE(tick.before);
    QTest::qWait(30);
    EXPECT_EQ(d.Button1->text(), "Start");
    EXPECT_EQ(f1.IPEdit1->IPString(), "127.0.0.7");
    ASSERT_EQ(p.Boxes.Boxes.size(), 1u);
    EXPECT_TRUE(p.Boxes.Boxes[0].Text.contains("connection closed"));

    FakePanel next("127.0.0.2", port);
    ASSERT_TRUE(Until([&] { return f1.IdTCPServer1->Count() == 1; }));
    send(next, settings(0x7F000002));
    ASSERT_TRUE(
        Until([&] { return f1.ListView3->SubItem(f1.ListView3->Count() - 1, 0).startsWith("127.0.0.2 255."); }));
    p.Boxes.Boxes.clear();
    p.Boxes.NextConfirm = false;
    d.Button1Click();
    EXPECT_EQ(transfertest::ReceivedBeforeAFence(*f1.IdTCPServer1, next), QByteArray());
    EXPECT_FALSE(d.Download.Running());
    EXPECT_TRUE(p.Boxes.Boxes.empty());
    ASSERT_EQ(p.Boxes.Questions.size(), 1u);
    EXPECT_EQ(p.Boxes.Questions[0].Text,
              "No panel with the address shown (127.0.0.7) is connected. Link the panel at 127.0.0.2 and send to it?");
    p.Boxes.Questions.clear();
    for (int r = 0; r < f1.ListView3->Count(); ++r)
      if (f1.ListView3->SubItem(r, 0) == "127.0.0.2 255.0.0.0 127.0.0.1 4001") f1.ListView3->Select(r);
    f1.ListView3Click();
    d.Button1Click();
    ASSERT_TRUE(Until([&] { return lines(next) >= 1; }, 2000))
        << (p.Boxes.Boxes.empty() ? std::string() : p.Boxes.Boxes[0].Text.toStdString());
    EXPECT_EQ(BytesToSpacedHex(next.Received().substr(0, 5)), "F1 21 F2 0D 0A ");
    EXPECT_TRUE(d.Download.Running());
    EXPECT_TRUE(p.Boxes.Boxes.empty());
    EXPECT_TRUE(p.Boxes.Questions.empty());
  }
}

TEST(UploadStart, WithoutAPanelTheModelStays) {
  TestProgram p(kVantor);
  AddKeyActionThroughDialog(p.W(), 1, 0);
  AddEveryKind(*p.W().Form1, 1);
  const int events = p.W().Model->Actions[1].EventCount;
  p.W().Form1->Download1Click();
  ASSERT_EQ(p.Boxes.Boxes.size(), 1u);
  EXPECT_TRUE(p.Boxes.Boxes[0].Text.startsWith("No panel is linked"));
  EXPECT_EQ(p.W().Model->ActionCount, 1);
  EXPECT_EQ(p.W().Model->Actions[1].EventCount, events);
  EXPECT_FALSE(p.W().Form1->Uploading());
}

// What the panel does wrong during an upload, after a sound download.
struct UploadFault {
  const char* Name;
  Faults Panel;
  const char* Refusal;  // the record acknowledgement that must appear, or null
};
void PrintTo(const UploadFault& f, std::ostream* os) { *os << f.Name; }

std::vector<UploadFault> UploadFaultCases() {
  return {{"CorruptActionCrc", One(&Faults::CorruptCrcAt, Phase::Upload, 1), "F5 51 00 F6 0D 0A "},
          {"CorruptEventCrc", One(&Faults::CorruptCrcAt, Phase::Upload, 3), "F5 53 00 F6 0D 0A "},
          {"LyingLength", One(&Faults::LieAt, Phase::Upload, 2), "F5 53 00 F6 0D 0A "},
          {"SplitRecords", One(&Faults::SplitAt, Phase::Upload, 2), nullptr},
          // The action record and its first event in one write.
          {"JoinedRecords", One(&Faults::JoinAt, Phase::Upload, 1), nullptr}};
}

class UploadFaults : public ::testing::TestWithParam<UploadFault> {};
INSTANTIATE_TEST_SUITE_P(Panel, UploadFaults, ::testing::ValuesIn(UploadFaultCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(UploadFaults, EndWithTheModelComplete) {
  const UploadFault& c = GetParam();
  Linked t(kVantor);
  t.MakeProject();
  const std::string before = t.SaveAs("before");
  ASSERT_TRUE(t.Download());
  t.Sim.SetFaults(c.Panel);
  t.Sim.Core().ClearRecord();
  ASSERT_TRUE(t.Upload());
  const std::vector<std::string> acks = t.Record();
  const bool refused = std::find(acks.begin(), acks.end(), c.Refusal ? c.Refusal : "") != acks.end();
  EXPECT_EQ(refused, c.Refusal != nullptr);
  EXPECT_EQ(BytesToSpacedHex(t.SaveAs("after")), BytesToSpacedHex(before));
  EXPECT_TRUE(t.P.Boxes.Boxes.empty()) << t.BoxTexts().join("; ").toStdString();
  EXPECT_TRUE(t.Sim.Problems().isEmpty()) << t.Sim.Problems().join("; ").toStdString();
}

TEST(UploadEnds, AClosedConnectionKeepsWhatArrived) {
  Linked t(kVantor);
  t.MakeProject();
  ASSERT_TRUE(t.Download());
  t.Sim.SetFaults(One(&Faults::DropAfter, Phase::Upload, 4));  // the action and three of its events
  ASSERT_TRUE(t.Upload());
  EXPECT_FALSE(t.F1.LogText().contains("upload complete!!!"));
  ASSERT_EQ(t.P.Boxes.Boxes.size(), 1u);
  EXPECT_TRUE(t.P.Boxes.Boxes[0].Text.contains("upload is incomplete"));
  EXPECT_FALSE(t.P.Boxes.Boxes[0].Modal);
  EXPECT_EQ(t.F1.F.Model->ActionCount, 1);
  EXPECT_EQ(t.Events(), 3);
}

TEST(UploadEnds, EventsPastWhatAnActionHoldsAreDroppedWithOneWarning) {
  Linked t(kQuillet);
  panelsim::StoredAction a{1, B({1 * 32 + 4 + 1}), {}};
  for (int e = 1; e <= kMaxEvents + 2; ++e) a.Events.push_back(simtest::EventFrame(e, 4, B({1, 2, e % 60})));
  t.Sim.Core().SetStored({a});
  ASSERT_TRUE(t.Upload());
  EXPECT_TRUE(t.F1.LogText().contains("upload complete!!!"));
  EXPECT_EQ(t.F1.F.Model->ActionCount, 1);
  EXPECT_EQ(t.Events(), kMaxEvents);
  ASSERT_EQ(t.P.Boxes.Boxes.size(), 1u) << t.BoxTexts().join("; ").toStdString();
  EXPECT_TRUE(t.P.Boxes.Boxes[0].Text.contains("2 events were not taken"));
  // Every record was acknowledged as taken.
  EXPECT_TRUE(Until([&] { return t.Sim.Core().UploadFinished(); }));
}

TEST(UploadEnds, OpenEndsTheUploadAndLaterRecordsAreNotTaken) {
  Linked t(kVantor);
  t.MakeProject();
  ASSERT_TRUE(t.Download());
  t.Sim.SetFaults(One(&Faults::SilentAt, Phase::Upload, 2));
  t.F1.QelButton8Click();
  t.F1.Download1Click();
  ASSERT_TRUE(Until([&] {
    const auto r = t.Record();
    return std::find(r.begin(), r.end(), "F5 51 01 F6 0D 0A ") != r.end();
  }));
  const std::string saved = t.SaveAs("one");
  t.P.Files.NextOpen = QString::fromStdString((t.P.Dir.Path() / "one.dat").string());
  t.F1.Open1Click();
  EXPECT_FALSE(t.F1.Uploading());
  // A record now is logged, not decoded, and not answered.
  t.Sim.Core().ClearRecord();
  t.Sim.SendRaw(panelsim::ActionRecord(2, 2, 1, B({3, 1, 1})));
  ASSERT_TRUE(Until([&] { return t.F1.LogText().contains(QString::fromUtf8("ID1\xEF\xBC\x9A")); }));
  EXPECT_EQ(t.F1.F.Model->ActionCount, 1);
  EXPECT_TRUE(t.RecordBeforeAFence().empty());
}

TEST(UploadEnds, AnEventBeforeAnyActionIsAnsweredAndSkipped) {
  Linked t(kVantor);
  t.F1.Download1Click();  // the panel has nothing stored and sends nothing
  t.Sim.SendRaw(panelsim::EventRecord(simtest::EventFrame(1, 4, B({1, 2, 3}))));
  ASSERT_TRUE(Until([&] {
    const auto r = t.Record();
    return std::find(r.begin(), r.end(), "F5 53 01 F6 0D 0A ") != r.end();
  }));
  EXPECT_EQ(t.F1.F.Model->ActionCount, 0);
  EXPECT_TRUE(t.P.Boxes.Boxes.empty()) << t.BoxTexts().join("; ").toStdString();
  EXPECT_TRUE(t.F1.LogText().contains("event 1 skipped"));
}

// Uploads that the panel does not finish, and one whose last action has no
// event: each ends, and "Start" then goes. Through the menus and the
// dialog's button, in both programs, the window shown.
struct WindowUpload {
  // Far above a record's round trip here, however busy the machine: the
  // panel answers within milliseconds.
  static constexpr int kSilenceMs = 2000;

  WindowUpload(const Variant& v, Faults faults = {}) : t(v, faults, 1) {
    t.P.Dialogs.ShowThem = true;
    t.F1.UploadSilenceMs = kSilenceMs;
    t.F1.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&t.F1));
    // Shown, the window starts with its panel fields empty.
    EXPECT_TRUE(LinkPanelAt(t.F1, QStringLiteral("127.0.0.2")));
  }
  // What the panel holds: an action of key k with events[k - 1] Delay events.
  void Store(const std::vector<int>& events) {
    for (size_t a = 0; a < events.size(); ++a) {
      const int key = static_cast<int>(a) + 1;
      panelsim::StoredAction s{
          static_cast<uint16_t>(key), t.P.W().V.PackedHeader ? B({key * 32 + 4 + 1}) : B({key, 1, 1}), {}};
      for (int e = 1; e <= events[a]; ++e) s.Events.push_back(simtest::EventFrame(e, 4, B({1, 2, (key + e) % 60, 0})));
      stored.push_back(s);
    }
    t.Sim.Core().SetStored(stored);
  }
  // Connection > Upload; true once the upload has ended, whichever way.
  bool Upload() {
    t.F1.Download1->trigger();
    EXPECT_TRUE(t.F1.Uploading());
    return Until([&] { return !t.F1.Uploading(); });
  }
  // The model holds the first `actions` stored actions, each whole but the
  // last where `lastActionEvents` says how many of its events came (as far
  // as the lists hold them).
  void ExpectUploaded(int actions, int lastActionEvents = -1) {
    const ConfigModel& m = *t.F1.F.Model;
    ASSERT_EQ(m.ActionCount, actions);
    for (int a = 1; a <= actions; ++a) {
      SCOPED_TRACE(a);
      const panelsim::StoredAction& s = stored[static_cast<size_t>(a - 1)];
      const int events = a == actions && lastActionEvents >= 0 ? lastActionEvents : static_cast<int>(s.Events.size());
      EXPECT_EQ(BytesToSpacedHex(m.Actions[a].Header), BytesToSpacedHex(s.Header));
      ASSERT_EQ(m.Actions[a].EventCount, std::min(events, kMaxEvents));
      for (int e = 1; e <= m.Actions[a].EventCount; ++e)
        EXPECT_EQ(BytesToSpacedHex(m.Actions[a].Events[e].Frame), BytesToSpacedHex(s.Events[e - 1]));
    }
  }
  // Download > Start with the mouse.
  void Start() {
    t.F1.Download2->trigger();
    EXPECT_TRUE(t.D.isVisible());
    QTest::mouseClick(t.D.Button1, Qt::LeftButton);
  }
  // Start, and the panel takes exactly the project, no question asked:
  // nothing else since its record was last cleared.
  void StartSendsTheProject() {
    t.P.Boxes.Boxes.clear();
    Start();
    ASSERT_TRUE(Until([&] { return t.D.Button1->text() == "Success" || !t.D.Download.Running(); }))
        << t.BoxTexts().join("; ").toStdString();
    EXPECT_EQ(t.D.Button1->text(), "Success");
    std::vector<std::string> want;
    for (const std::string& f : ExpectedFrames(*t.F1.F.Model)) want.push_back(BytesToSpacedHex(f));
    EXPECT_EQ(t.Record(), want);
    EXPECT_TRUE(t.P.Boxes.Questions.empty()) << t.P.Boxes.Questions[0].Text.toStdString();
    EXPECT_TRUE(t.P.Boxes.Boxes.empty()) << t.BoxTexts().join("; ").toStdString();
    QTest::mouseClick(t.D.Button1, Qt::LeftButton);  // "Success" closes
  }
  Linked t;
  panelsim::StoredConfig stored;
};

// A panel that holds nothing sends nothing after F1 51 F2: the upload ends
// once it has waited, with a warning that names the panel, and "Start"
// then refuses for its own reason only.
TEST(UploadEnds, APanelThatSendsNothingEndsItWithAWarning) {
  for (const Variant* v : {&kVantor, &kQuillet}) {
    SCOPED_TRACE(v->Name);
    WindowUpload u(*v);
    Linked& t = u.t;
    ASSERT_TRUE(u.Upload());
    EXPECT_EQ(t.Record(), std::vector<std::string>{"F1 51 F2 0D 0A "});
    ASSERT_EQ(t.P.Boxes.Boxes.size(), 1u);
    EXPECT_EQ(t.P.Boxes.Boxes[0].Text.toStdString(),
              "The panel at 127.0.0.2 sent nothing for 2 s after Upload: the upload has ended, and nothing was "
              "uploaded");
    EXPECT_FALSE(t.P.Boxes.Boxes[0].Modal);
    EXPECT_EQ(t.P.Boxes.Boxes[0].Caption, Utf8(v->BoxCaption));
    EXPECT_FALSE(t.F1.LogText().contains("upload complete!!!"));
    EXPECT_EQ(t.F1.F.Model->ActionCount, 0);

    t.P.Boxes.Boxes.clear();
    t.Sim.Core().ClearRecord();
    u.Start();
    EXPECT_EQ(t.BoxTexts(), QStringList{"There is no event to download: nothing was sent"});
    EXPECT_FALSE(t.D.Download.Running());
    EXPECT_TRUE(t.RecordBeforeAFence().empty());
  }
}

// Everything announced has come when the last action announces no event:
// the upload ends on that record as a complete one does, with no word, and
// "Start" sends the project at once.
TEST(UploadEnds, ALastActionWithNoEventEndsItOnItsRecord) {
  for (const Variant* v : {&kVantor, &kQuillet}) {
    SCOPED_TRACE(v->Name);
    WindowUpload u(*v);
    Linked& t = u.t;
    // Silence cannot end it here: only the record can.
    t.F1.UploadSilenceMs = 10 * kWaitMs;
    u.Store({2, 0});
    ASSERT_TRUE(u.Upload());
    u.ExpectUploaded(2);
    EXPECT_TRUE(t.P.Boxes.Boxes.empty()) << t.BoxTexts().join("; ").toStdString();
    EXPECT_EQ(t.F1.LogText().count("upload complete!!!"), 1);
    EXPECT_FALSE(t.F1.ProjectChanged());
    // The kind list and its page back at the first, as after any complete upload.
    EXPECT_EQ(t.F1.QelListBox1->currentRow(), 0);
    EXPECT_EQ(t.F1.QelPageControl1->TabIndex(), 0);
    ASSERT_TRUE(Until([&] { return t.Sim.Core().UploadFinished(); }));
    t.Sim.Core().ClearRecord();
    u.StartSendsTheProject();
  }
}

// Records that keep coming, each within the wait, keep the upload going
// past it: the wait counts again from each record.
TEST(UploadEnds, RecordsThatKeepComingKeepItGoing) {
  for (const Variant* v : {&kVantor, &kQuillet}) {
    SCOPED_TRACE(v->Name);
    Faults late;
    late.DelayMs = WindowUpload::kSilenceMs / 4;
    WindowUpload u(*v, late);
    u.Store({2, 1});  // five records: past the wait in all
    ASSERT_TRUE(u.Upload());
    u.ExpectUploaded(2);
    EXPECT_TRUE(u.t.P.Boxes.Boxes.empty()) << u.t.BoxTexts().join("; ").toStdString();
    EXPECT_TRUE(u.t.F1.LogText().contains("upload complete!!!"));
  }
}

// A panel that stops mid-way: the upload ends once it has waited, keeps
// what arrived, and says how much of what the panel announced that was;
// "Start" then sends what arrived, and a record that comes after the end
// is neither taken nor answered.
TEST(UploadEnds, APanelThatStopsEndsItKeepingWhatArrived) {
  const struct {
    const char* Name;
    std::vector<int> Events;
    int SilentAt;  // the record the panel never sends
    int Actions, LastActionEvents;
    const char* Arrived;
  } cases[] = {
      {"after its first action", {2, 1}, 4, 1, 2, "1 of the 2 actions it announced arrived"},
      {"inside its first action",
       {2, 1},
       3,
       1,
       1,
       "1 of the 2 actions it announced arrived, the last with 1 of its 2 events"},
      {"past what an action holds",
       {kMaxEvents + 2, 1},
       kMaxEvents + 4,
       1,
       kMaxEvents + 2,
       "1 of the 2 actions it announced arrived"},
  };
  for (const Variant* v : {&kVantor, &kQuillet})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(v->Name) + ", " + c.Name);
      WindowUpload u(*v, One(&Faults::SilentAt, Phase::Upload, c.SilentAt));
      Linked& t = u.t;
      u.Store(c.Events);
      ASSERT_TRUE(u.Upload());
      u.ExpectUploaded(c.Actions, c.LastActionEvents);
      const bool dropped = c.LastActionEvents > kMaxEvents;
      ASSERT_EQ(t.P.Boxes.Boxes.size(), 1u);
      EXPECT_EQ(t.P.Boxes.Boxes[0].Text.toStdString(),
                std::string("The panel at 127.0.0.2 sent nothing more for 2 s: the upload is incomplete; ") +
                    c.Arrived + ", and what arrived is kept" +
                    (dropped ? " (0 actions and 2 events were past what the lists hold)" : ""));
      EXPECT_FALSE(t.P.Boxes.Boxes[0].Modal);
      EXPECT_FALSE(t.F1.LogText().contains("upload complete!!!"));
      EXPECT_TRUE(t.F1.ProjectChanged());  // part of the panel's: not counted as kept
      t.P.Boxes.Boxes.clear();

      // The record the panel held back, late.
      t.Sim.Core().ClearRecord();
      const panelsim::StoredAction& next = u.stored[1];
      const qsizetype unclassified = t.F1.LogText().count(QString::fromUtf8("ID1\xEF\xBC\x9A"));
      t.Sim.SendRaw(panelsim::ActionRecord(2, 2, static_cast<uint16_t>(next.Events.size()), next.Header));
      ASSERT_TRUE(Until([&] { return t.F1.LogText().count(QString::fromUtf8("ID1\xEF\xBC\x9A")) > unclassified; }));
      u.ExpectUploaded(c.Actions, c.LastActionEvents);
      // Nothing answered it: the download's frames are all the panel gets.
      u.StartSendsTheProject();
    }
}

}  // namespace
