/*
 * A dialog for the panel's MAC address, in six edits of hex digits. Typing moves the cursor on: at
 * two digits, the next key starts the following field, and in the last field it moves focus to OK.
 * Emptying a field sends focus back to the end of the field before it. OK requires all six fields
 * filled, builds a frame with the link's SetMacCommand, and closes once CommandPanel has sent it.
 */
#include "ui/tform9.h"

#include "link/panellink.h"
#include "model/texts.h"
#include "ui/layout.h"
#include "ui/tform1.h"

using namespace layout;

TForm9::TForm9(Forms& forms) : QDialog(nullptr), F(forms) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(Utf8(kSetMac));
  setFixedSize(318, 136);

  GroupBox1 = Place(new QGroupBox(Utf8(kMacAddress), this), "GroupBox1", QRect(12, 8, 294, 66));
  const char* names[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
  for (int k = 0; k < 6; ++k) {
    // Fields start 46 apart: x is 14 for the first and 14 + 5·46 = 244 for the last. Each
    // separator sits 35 past its field's left edge.
    const int x = 14 + k * 46;
    Edits[k] = Place(new TEdit(GroupBox1), names[k], QRect(x, 28, 32, 24));
    Edits[k]->setAlignment(Qt::AlignCenter);
    // The hook returns whether the typed key goes into edit k.
    Edits[k]->KeyPress = [this, k](const QString& typed) { return EditKeyPress(k, typed); };
    if (k < 5) MakeLabel(GroupBox1, Utf8(kMacSeparator), QRect(x + 35, 28, 8, 24));
    // Only fields 1 to 5 go back when emptied, because field 0 has no field before it.
    if (k > 0) connect(Edits[k], &QLineEdit::textChanged, this, [this, k] { EditChange(k); });
  }
  Edits[0]->setMaxLength(3);
  Edits[5]->setMaxLength(2);

  Button1 = MakeButton<TQelButton>(this, "Button1", Utf8(kOk), QRect(64, 90, 80, 28));
  Button2 = MakeButton<TQelButton>(this, "Button2", Utf8(kCancel), QRect(174, 90, 80, 28));
  connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
}

// A key is refused when it is not hex, and accepted while the field holds fewer than 2 characters.
// With "3A" already in field 2, a typed "F" becomes field 3's whole text, with the cursor after
// it, and field 2 is left unchanged.
bool TForm9::EditKeyPress(int k, const QString& typed) {
  if (!HexKeyFilter(typed)) return false;
  if (Edits[k]->text().size() < 2) return true;
  if (k == 5) {
    Button1->setFocus();
    return false;
  }
  TEdit* next = Edits[k + 1];
  next->setText(typed);
  next->setFocus();
  next->setCursorPosition(1);
  return false;
}

// Deleting the last character of field 3 puts the focus at the end of field 2's text.
void TForm9::EditChange(int k) {
  if (!Edits[k]->text().isEmpty()) return;
  TEdit* before = Edits[k - 1];
  before->setFocus();
  before->setCursorPosition(before->text().size());
}

void TForm9::Button1Click() {
  std::array<QString, 6> fields;
  for (int k = 0; k < 6; ++k) {
    fields[k] = Edits[k]->text();
    // The first empty field stops the check with a warning, and no frame is built.
    if (fields[k].isEmpty()) {
      F.Warn(this, Utf8(kSetMac), Utf8(kMacFieldsMissing));
      return;
    }
  }
  // A pasted field that is not hex is refused there; the dialog stays open.
  const auto frame = F.Link->SetMacCommand(fields);
  if (frame && F.Form1->CommandPanel(*frame, this)) accept();
}
