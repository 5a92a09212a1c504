// The main window's side of the transfers: "Download" and "Upload", and the
// acknowledgements and records the dispatcher hands over.
#include <QTimer>

#include "link/protocol.h"
#include "link/server.h"
#include "model/hex.h"
#include "model/texts.h"
#include "ui/tform1.h"
#include "ui/tform7.h"

namespace {

void LogCrc(TForm1& f, const transfer::RecordCheck& c) {
  f.Log(QStringLiteral("crc1:%1crc2:%2").arg(c.Computed).arg(c.Received));
}

// Answers a record on the connection it came from.
void AnswerRecord(TForm1& f, int link, bool eventRecord, bool accepted) {
  const std::string ack = transfer::RecordAck(eventRecord, accepted);
  f.Log(Utf8(BytesToSpacedHex(ack)));
  f.IdTCPServer1->WriteLine(link, ack);
}

}  // namespace

void TForm1::Download2Click() { F.S.Dialogs->Run(F.Form7); }

void TForm1::Download1Click() {
  // Without a panel to answer, clearing the model would only lose it. Where
  // the command goes is settled after the save question, which may take
  // any time: the panel may have left by then.
  if (IdTCPServer1->Count() == 0) {
    F.Warn(Utf8(kUploadNoPanel));
    return;
  }
  if (!MayDiscardProject()) return;
  if (!CommandPanel(PanelLink::Frame(cmd::Upload), nullptr, kUploadNoPanel)) return;
  EndUpload();
  Upload.Begin(IdTCPServer1->LinkId(SelectedLink));
  AwaitNextRecord();
  Import.Begin(transfer::ImportRoad::Upload);
  Libs.IrDecodeCount = 0;
  QelComboBox8->clear();
  QelComboBox8->clearEditText();
  QelButton8Click();
  MarkProjectKept();
}

void TForm1::EndUpload() {
  Upload.End();
  if (uploadSilence_) {
    uploadSilence_->stop();
    paintHoldTimer_->stop();
  }
  HoldPainting(false);
}

// From the command and again from each record, accepted or refused. A
// panel that sends nothing for UploadSilenceMs has stopped, and "Start"
// waits for the end. Meanwhile each record would repaint the page, the memo
// and the Event List before the next arrives: the window is drawn once the
// records stop coming (the end, or a panel pausing).
void TForm1::AwaitNextRecord() {
  if (!uploadSilence_) {
    uploadSilence_ = new QTimer(this);
    uploadSilence_->setSingleShot(true);
    connect(uploadSilence_, &QTimer::timeout, this, [this] {
      if (Upload.Running()) UploadCutShort(UploadCut::Silence);
    });
    paintHoldTimer_ = new QTimer(this);
    paintHoldTimer_->setSingleShot(true);
    paintHoldTimer_->setInterval(250);
    connect(paintHoldTimer_, &QTimer::timeout, this, [this] { HoldPainting(false); });
  }
  uploadSilence_->start(UploadSilenceMs);
  if (!HoldDuringLoads) return;
  HoldPainting(true);
  paintHoldTimer_->start();
}

// Everything announced has come: the project counts as the one uploaded.
void TForm1::UploadComplete() {
  Libs.IrDecodeCount = 0;
  QelListBox1->setCurrentRow(0);
  QelPageControl1->SetTabIndex(0);
  MarkProjectKept();
  EndUpload();
  if (Import.DroppedActions || Import.DroppedEvents)
    F.Warn(Utf8(kUploadDropped).arg(Import.DroppedActions).arg(Import.DroppedEvents));
}

// The panel's connection closed, or it sent nothing for UploadSilenceMs:
// what arrived stays, and one warning says so. Not the user's doing:
// nothing here may wait for the user.
void TForm1::UploadCutShort(UploadCut why) {
  Forms::NonBlockingWarnings nonBlocking(F);
  QString text;
  if (why == UploadCut::ConnectionClosed) {
    Log(QStringLiteral("upload incomplete: the panel's connection closed"));
    text = Utf8(kUploadConnectionClosed);
  } else {
    const QString seconds = QString::number(UploadSilenceMs / 1000.0);
    Log(QStringLiteral("upload incomplete: no record for %1 s").arg(seconds));
    if (Upload.Records == 0) {
      text = Utf8(kUploadSilentNothing).arg(UploadSource(), seconds);
    } else {
      QString arrived = Utf8(kUploadNoActionArrived);
      if (Import.ActionsArrived > 0) {
        arrived = Utf8(kUploadActionsArrived).arg(Import.ActionsArrived).arg(Import.McuActionSum);
        if (Import.LastActionEventsArrived < Import.McuEventSum)
          arrived += Utf8(kUploadLastActionPart).arg(Import.LastActionEventsArrived).arg(Import.McuEventSum);
      }
      text = Utf8(kUploadSilentPart).arg(UploadSource(), seconds, arrived);
    }
  }
  if (Import.DroppedActions || Import.DroppedEvents)
    text += Utf8(kUploadDroppedPart).arg(Import.DroppedActions).arg(Import.DroppedEvents);
  EndUpload();
  F.Warn(text);
}

QString TForm1::UploadSource() const {
  return Upload.Running() ? IdTCPServer1->PeerIp(IdTCPServer1->IndexOfLink(Upload.Link)) : QString();
}

void TForm1::HoldPainting(bool on) {
  if (on == paintHeld_ || (on && !HoldDuringLoads)) return;
  paintHeld_ = on;
  // Held below the window itself, which keeps painting its menu bar and
  // status bar. Qt, handling an update request while a top-level window's
  // updates are off, leaves the window's dirty widgets listed, and while
  // they stay listed no later update asks for a paint again: the window
  // would paint nothing until it is exposed. An "Upload" chosen from the
  // menu comes with such a request pending (the closing menu's).
  centralWidget()->setUpdatesEnabled(!on);
}

// A connection left the server: a transfer on it ends with a warning.
void TForm1::TransfersLinkRemoved() {
  if (F.Form7) F.Form7->LinkRemoved();
  if (Upload.Running() && IdTCPServer1->IndexOfLink(Upload.Link) < 0) UploadCutShort(UploadCut::ConnectionClosed);
}

// What the dispatcher hands over from connection `link`; the record handlers
// return false when no upload takes records from it.
void TForm1::TransferAck(int link, std::string_view message) {
  if (F.Form7) F.Form7->Ack(link, message);
}

bool TForm1::UploadActionRecord(int link, std::string_view r) {
  if (!Upload.From(IdTCPServer1->LinkId(link))) return false;
  ++Upload.Records;
  AwaitNextRecord();
  const transfer::RecordCheck c = transfer::CheckActionRecord(F.V, r);
  LogCrc(*this, c);
  if (!c.Ok()) {
    Log(c.LengthOk ? Utf8(kLogCrcError) : QStringLiteral("crc err: action record of %1 bytes").arg(r.size()));
    AnswerRecord(*this, link, false, false);
    return true;
  }
  const transfer::ImportSink sink = RecordSink();
  Import.Action(transfer::ParseActionRecord(r), sink);
  AnswerRecord(*this, link, false, true);
  // The last action may announce no event.
  if (Import.Complete(sink)) UploadComplete();
  return true;
}

bool TForm1::UploadEventRecord(int link, std::string_view r) {
  if (!Upload.From(IdTCPServer1->LinkId(link))) return false;
  ++Upload.Records;
  AwaitNextRecord();
  const transfer::RecordCheck c = transfer::CheckEventRecord(r);
  LogCrc(*this, c);
  if (!c.Ok()) {
    Log(c.LengthOk ? Utf8(kLogCrcError)
                   : QStringLiteral("crc err: length field %1 in an event record of %2 bytes")
                         .arg(r.size() >= 6 ? WordAt(r, 4) : -1)
                         .arg(r.size()));
    AnswerRecord(*this, link, true, false);
    return true;
  }
  const transfer::ImportSink sink = RecordSink();
  Import.Event(transfer::ParseEventRecord(r), sink);
  AnswerRecord(*this, link, true, true);
  if (Import.Complete(sink)) UploadComplete();
  return true;
}
