#include "ui/pagecontrols.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "controls/qeltrackbars.h"
#include "model/events.h"
#include "ui/textcodec.h"

void SetComboIndex(QComboBox* combo, const std::optional<int>& index) {
  if (!index || *index < 0) return;
  // Choosing the item already shown changes nothing, yet an editable combo
  // lays out its edit again each time: a load chooses thousands. The current
  // index is in range, so the count is asked only for another.
  if (*index == combo->currentIndex()) {
    const QLineEdit* edit = combo->lineEdit();
    if (!edit || edit->text() == combo->itemText(*index)) return;
  } else if (*index >= combo->count()) {
    return;
  }
  combo->setCurrentIndex(*index);
}

namespace {

// A plain-text widget keeps only LF line breaks.
QString LineFeedsOnly(QString t) {
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

// How bytes look in the memo.
QString Shown(const std::string& bytes) { return LineFeedsOnly(FromGbk(bytes)); }

// A text put in as the memo then holds it: Qt breaks the line at CR LF,
// CR, LF, U+2029 and its frame marks U+FDD0 and U+FDD1, and the plain text
// shows U+2028 as a line break and a no-break space as a blank.
QString AsHeld(const QString& t) {
  QString held = LineFeedsOnly(t);
  for (QChar& c : held) {
    switch (c.unicode()) {
      case 0x2028:
      case 0x2029:
      case 0xFDD0:
      case 0xFDD1: c = QLatin1Char('\n'); break;
      case 0xA0: c = QLatin1Char(' '); break;
      default: break;
    }
  }
  return held;
}

// The memo's text as bytes, its line breaks CR LF; false when the code page
// cannot hold it.
bool MemoTextBytes(QString text, std::string* bytes) {
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return ToGbk(text, bytes);
}

QString ClipboardText(QClipboard::Mode mode) {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData(mode);
  return m && m->hasText() ? m->text() : QString();
}

}  // namespace

MemoBytes::MemoBytes(QPlainTextEdit* memo, std::function<void()> refused)
    : QObject(memo), memo_(memo), refused_(std::move(refused)) {
  connect(memo_, &QPlainTextEdit::textChanged, this, &MemoBytes::UserEdited);
  shown_ = memo_->toPlainText();
  MemoTextBytes(shown_, &bytes_);
}

void MemoBytes::SetBytes(std::string bytes) {
  bytes_ = std::move(bytes);
  if (held_) {
    stale_ = true;
    return;
  }
  setting_ = true;
  memo_->setPlainText(Shown(bytes_));
  setting_ = false;
  shown_ = memo_->toPlainText();
}

void MemoBytes::Hold(bool on) {
  held_ = on;
  if (on || !stale_) return;
  stale_ = false;
  SetBytes(bytes_);
}

void MemoBytes::UserEdited() {
  if (setting_) return;
  const QString now = memo_->toPlainText();
  if (now == shown_) return;
  std::string bytes;
  if (MemoTextBytes(now, &bytes)) {
    bytes_ = std::move(bytes);
    shown_ = now;
    return;
  }
  // Undo the edit; the box comes after the widget has settled.
  const int cursor = std::clamp(memo_->textCursor().position() - 1, 0, static_cast<int>(shown_.size()));
  setting_ = true;
  memo_->setPlainText(shown_);
  QTextCursor c = memo_->textCursor();
  c.setPosition(cursor);
  memo_->setTextCursor(c);
  setting_ = false;
  if (refused_) QTimer::singleShot(0, this, [this] { refused_(); });
}

PasteLimit::PasteLimit(QPlainTextEdit* memo, std::function<bool(const std::string& bytes)> fits,
                       std::function<void()> refused, std::function<void()> notLegal)
    : QObject(memo), memo_(memo), fits_(std::move(fits)), refused_(std::move(refused)), notLegal_(std::move(notLegal)) {
  memo_->installEventFilter(this);
  memo_->viewport()->installEventFilter(this);
}

PasteLimit::Verdict PasteLimit::JudgeText(QString after) const {
  std::string bytes;
  if (MemoTextBytes(after, &bytes)) return fits_(bytes) ? Verdict::Fits : Verdict::TooLong;
  // Text the code page cannot hold is measured with each of its characters
  // one byte: too long for the event is said first.
  bytes = after.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toLatin1().toStdString();
  return fits_(bytes) ? Verdict::NotLegal : Verdict::TooLong;
}

PasteLimit::Verdict PasteLimit::Judge(const QString& inserted, int from, int to) const {
  if (inserted.isEmpty()) return Verdict::Fits;
  const QString text = memo_->toPlainText();
  return JudgeText(text.left(from) + AsHeld(inserted) + text.mid(to));
}

bool PasteLimit::SelectionFits(const QString& inserted) const {
  const QTextCursor c = memo_->textCursor();
  return Fits(inserted, c.selectionStart(), c.selectionEnd());
}

void PasteLimit::Refuse(Verdict why) {
  const std::function<void()>& say = why == Verdict::NotLegal ? notLegal_ : refused_;
  if (say) QTimer::singleShot(0, this, [say] { say(); });
}

// A paste the code page cannot hold goes in, and the memo takes it back.
void PasteLimit::Paste() {
  if (SelectionFits(ClipboardText(QClipboard::Clipboard)))
    memo_->paste();
  else
    Refuse(Verdict::TooLong);
}

bool PasteLimit::ContextMenu(QContextMenuEvent* e) {
  // Qt's own menu, with its "Paste" through the limit.
  QMenu* menu = memo_->createStandardContextMenu(e->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* a : menu->actions()) {
    if (a->objectName() != QLatin1String("edit-paste")) continue;
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this, &PasteLimit::Paste);
  }
  menu->popup(e->globalPos());
  e->accept();
  return true;
}

bool PasteLimit::FromWithin(const QDropEvent* d) const {
  return d->source() == memo_ || d->source() == memo_->viewport();
}

bool PasteLimit::MovedWithin(const QDropEvent* d) const { return FromWithin(d) && d->dropAction() == Qt::MoveAction; }

// Where a drop lands matters: the HEX limit leaves out the blanks at the
// text's ends.
PasteLimit::Verdict PasteLimit::JudgeDrop(const QDropEvent* d) const {
  if (!d->mimeData()) return Verdict::Fits;
  const QString dropped = d->mimeData()->text();
  const int at = memo_->cursorForPosition(d->position().toPoint()).position();
  if (!MovedWithin(d)) return Judge(dropped, at, at);
  // As the memo's drop does it: the moved text leaves its place, and goes in
  // where the drop lands in what is left.
  const QTextCursor moved = memo_->textCursor();
  const int from = moved.selectionStart(), length = moved.selectionEnd() - from;
  const QString rest = memo_->toPlainText().remove(from, length);
  const int to = at <= from ? at : std::max(from, at - length);
  return JudgeText(rest.left(to) + AsHeld(dropped) + rest.mid(to));
}

void PasteLimit::AsCopy(QDropEvent* d) {
  if (!(d->possibleActions() & Qt::CopyAction)) {
    d->setDropAction(Qt::IgnoreAction);
    d->ignore();
    return;
  }
  // Qt's own handling accepts the action the event proposes, and keeps the
  // drop caret, the scrolling at the edges and the insertion.
  std::unique_ptr<QDropEvent> copy;
  const QPoint at = d->position().toPoint();
  if (d->type() == QEvent::DragEnter)
    copy = std::make_unique<QDragEnterEvent>(at, Qt::CopyAction, d->mimeData(), d->buttons(), d->modifiers());
  else if (d->type() == QEvent::DragMove)
    copy = std::make_unique<QDragMoveEvent>(at, Qt::CopyAction, d->mimeData(), d->buttons(), d->modifiers());
  else
    copy = std::make_unique<QDropEvent>(d->position(), Qt::CopyAction, d->mimeData(), d->buttons(), d->modifiers());
  // A move comes with the answer before it.
  if (d->type() == QEvent::DragMove && d->isAccepted()) {
    copy->setDropAction(Qt::CopyAction);
    copy->accept();
  }
  copy_ = copy.get();
  QCoreApplication::sendEvent(memo_->viewport(), copy.get());
  copy_ = nullptr;
  // For a drag of this program Qt proposes the drag's own default action,
  // a move perhaps: the answer is a copy all the same.
  const bool taken = copy->isAccepted() && copy->dropAction() != Qt::IgnoreAction;
  d->setDropAction(taken ? Qt::CopyAction : Qt::IgnoreAction);
  d->setAccepted(taken);
}

bool PasteLimit::eventFilter(QObject* watched, QEvent* e) {
  // Only these reach the memo as a whole: the viewport's other events come
  // while the memo is being destroyed too.
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: break;
    default: return false;
  }
  if (memo_->isReadOnly()) return false;
  const bool onViewport = watched == memo_->viewport();
  switch (e->type()) {
    case QEvent::KeyPress:
      if (onViewport || !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) ||
          SelectionFits(ClipboardText(QClipboard::Clipboard)))
        return false;
      e->accept();
      Refuse(Verdict::TooLong);
      return true;
    case QEvent::ContextMenu: return ContextMenu(static_cast<QContextMenuEvent*>(e));
    case QEvent::MouseButtonRelease: {
      // The selection is pasted where the middle button is let go.
      const auto* m = static_cast<QMouseEvent*>(e);
      if (!onViewport || m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
        return false;
      const int at = memo_->cursorForPosition(m->position().toPoint()).position();
      if (Fits(ClipboardText(QClipboard::Selection), at, at)) return false;
      Refuse(Verdict::TooLong);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      if (!onViewport || d == copy_) return false;
      // The drop is judged by what it brings, which its source may have
      // changed since the drag entered, and where it lands.
      const bool within = FromWithin(d);
      if (e->type() == QEvent::Drop && (within || (d->possibleActions() & Qt::CopyAction))) {
        const Verdict v = JudgeDrop(d);
        if (v != Verdict::Fits) {
          // Ignored, so that the source keeps its text.
          d->setDropAction(Qt::IgnoreAction);
          d->ignore();
          // The drop caret Qt drew during the drag goes with it.
          QDragLeaveEvent leave;
          QCoreApplication::sendEvent(memo_->viewport(), &leave);
          Refuse(v);
          return true;
        }
      }
      if (within) return false;
      AsCopy(d);
      return true;
    }
    default: return false;
  }
}

EditTrackPair::EditTrackPair(QLineEdit* edit, TQelTrackBar* bar) : QObject(edit), edit_(edit), bar_(bar) {
  bar_->setRange(0, 99);
  connect(bar_, &TQelTrackBar::valueChanged, edit_, [this](int pos) { edit_->setText(QString::number(pos + 1)); });
  connect(edit_, &QLineEdit::textChanged, this, &EditTrackPair::EditChanged);
}

void EditTrackPair::EditChanged() {
  const QString t = edit_->text();
  if (t.isEmpty() || t == QLatin1String("0")) return;
  const auto n = ParseDecimal(t.toStdString());
  if (!n) return;  // pasted text that is no number: both stay as they are
  const long long wanted = *n - 1;
  const int current = bar_->value();
  if (wanted == current) return;
  const int kept = static_cast<int>(std::clamp<long long>(wanted, bar_->minimum(), bar_->maximum()));
  bar_->setValue(kept);
  if (kept == current) edit_->setText(QString::number(kept + 1));  // no bar change to write it back
}

EditScrollPair::EditScrollPair(QLineEdit* edit, QScrollBar* bar) : QObject(edit), edit_(edit), bar_(bar) {
  connect(bar_, &QScrollBar::valueChanged, edit_, [this](int pos) { edit_->setText(QString::number(pos)); });
  connect(edit_, &QLineEdit::textChanged, this, &EditScrollPair::EditChanged);
}

void EditScrollPair::EditChanged() {
  const QString t = edit_->text();
  if (t.isEmpty()) return;
  const auto n = ParseDecimal(t.toStdString());
  if (!n) return;
  const int current = bar_->value();
  if (*n == current) return;
  const int kept = static_cast<int>(std::clamp<long long>(*n, bar_->minimum(), bar_->maximum()));
  bar_->setValue(kept);
  if (kept == current) edit_->setText(QString::number(kept));
}
