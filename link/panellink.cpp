/*
 * PanelLink forwards the Log signals of its LinkServer and Discovery as its own, so listeners
 * connect to one object. Start listens and then starts discovery. DiscoveryRun broadcasts and then
 * compares the server's connections with those of the last run, asking each panel without a full
 * device row for its network settings. A user command is built first as a Command value (Frame,
 * FrameWithData, SetIpCommand, SetMacCommand, EERomClear) and then written by Send on a chosen
 * connection.
 */
#include "link/panellink.h"

#include <algorithm>

#include "link/discovery.h"
#include "link/protocol.h"
#include "link/server.h"
#include "model/devicelist.h"
#include "model/hex.h"
#include "model/texts.h"

namespace {

const QString kServerStarted = QString::fromUtf8(
    "\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8\xE5\xB7\xB2\xE5\x90\xAF\xE5\x8A\xA8\xEF\xBC\x81");  // 服务器已启动！

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PanelLink::PanelLink(const AppConfig& config, const Variant& v, QObject* parent)
    : QObject(parent),
      config_(config),
      v_(v),
      server_(new LinkServer(config, v, this)),
      discovery_(new Discovery(config, this)) {
  connect(server_, &LinkServer::Log, this, &PanelLink::Log);
  connect(discovery_, &Discovery::Log, this, &PanelLink::Log);
}

bool PanelLink::Start(QString* error) {
  const bool listening = Listen(error);
  if (listening) emit Log(kServerStarted);
  // Discovery starts even when listening failed; only the return value reports the failure.
  discovery_->Start();
  return listening;
}

bool PanelLink::Listen(QString* error) {
  QString why;
  if (server_->Listen(&why)) return true;
  emit Log(QStringLiteral("server not started: ") + why);
  if (error) *error = why;
  return false;
}

void PanelLink::Stop() {
  server_->Close();
  discovery_->Stop();
}

// The loop does not stop at a match, so the last matching position wins: with connections from ip
// at positions 1 and 3, SelectedLink becomes 3, or 1 when only is 1. Every peer address is logged
// along the way.
bool PanelLink::Select(const QString& ip, int only) {
  emit Log(ip);
  bool found = false;
  for (int i = 0; i < server_->Count(); ++i) {
    const QString peer = server_->PeerIp(i);
    emit Log(peer);
    if (peer != ip || (only >= 0 && i != only)) continue;
    found = true;
    SelectedLink = i;
    PanelIp = ip;
    emit Log(QStringLiteral("connect to ") + PanelIp + QStringLiteral("!"));
  }
  return found;
}

void PanelLink::LinkRemoved(int index) {
  // Example: with SelectedLink 3, removing 1 gives 2, removing 3 gives 0, and removing 5 leaves 3.
  if (index < SelectedLink)
    --SelectedLink;
  else if (index == SelectedLink)
    SelectedLink = 0;
}

void PanelLink::DiscoveryRun(const DeviceList& devices) {
  discovery_->Broadcast(LocalIp.toStdString());

  const int n = server_->Count();
  std::vector<quint64> present;
  // Connections are told apart by LinkId rather than position, so a newcomer is seen even when the
  // count stays the same.
  for (int c = 0; c < n; ++c) present.push_back(server_->LinkId(c));
  // A panel that joined as another left within the same second keeps the
  // count unchanged; its new number still shows it.
  bool newcomer = false;
  for (quint64 id : present)
    if (std::find(knownLinks_.begin(), knownLinks_.end(), id) == knownLinks_.end()) newcomer = true;
  // The list is replaced before the empty-server return, so the next run compares against no
  // connections.
  knownLinks_ = present;

  if (n == 0) {
    KnownLinkCount = 0;
    return;
  }
  // When fewer connections remain and none is new, "exit" is logged and the check ends at the next
  // test. For example, a count of 3 falling to 2 leaves KnownLinkCount at 2.
  if (n < KnownLinkCount) {
    emit Log(QStringLiteral("exit"));
    KnownLinkCount = n;
  }
  if (n == KnownLinkCount && !newcomer) return;
  emit Log(QStringLiteral("join"));
  for (int c = 0; c < n; ++c) {
    // A panel whose address already has a full row is not asked again; each other panel gets
    // NetConfig at its position c.
    if (devices.HasFullRow(server_->PeerIp(c).toStdString())) continue;
    emit Log(QString::number(c));
    SendCommand(cmd::NetConfig, c);
  }
  KnownLinkCount = server_->Count();
  emit Log(QStringLiteral("===="));
}

void PanelLink::SendCommand(uint8_t command, int n) {
  // With no connection, no frame is built, so not even the hex line is logged.
  if (server_->Count() > 0) Send(Frame(command), n);
}

PanelLink::Command PanelLink::Frame(uint8_t command) {
  Command c;
  c.Line = CommandFrame(command);
  c.Logged << Text(BytesToSpacedHex(c.Line));
  return c;
}

PanelLink::Command PanelLink::FrameWithData(uint8_t command, const std::string& data) {
  Command c;
  c.Line = CommandFrame(command, data);
  c.Logged << QStringLiteral("SendData:") + Text(BytesToSpacedHex(c.Line));
  return c;
}

std::optional<PanelLink::Command> PanelLink::SetIpCommand(const QString& ip, const QString& mask,
                                                          const QString& gateway, const QString& port) {
  const SetIpFrame f = BuildSetIpFrame(ip.toStdString(), mask.toStdString(), gateway.toStdString(), port.toStdString());
  if (!f.Ok) {
    // BuildSetIpFrame does the checking; a refusal only warns, and nothing is sent.
    emit Warning(Text(kNotLegal));
    return std::nullopt;
  }
  Command c;
  c.Line = f.Frame;
  for (const std::string& g : f.Groups) c.Logged << Text(g);
  return c;
}

std::optional<PanelLink::Command> PanelLink::SetMacCommand(const std::array<QString, 6>& fields) {
  std::array<std::string, 6> texts;
  for (size_t i = 0; i < 6; ++i) texts[i] = fields[i].toStdString();
  const SetMacFrame f = BuildSetMacFrame(texts);
  if (!f.Ok) {
    emit Warning(Text(kNotLegal));
    return std::nullopt;
  }
  Command c;
  c.Line = f.Frame;
  c.Logged << QStringLiteral("Mac:") + Text(BytesToSpacedHex(f.Frame));
  return c;
}

PanelLink::Command PanelLink::EERomClear() const {
  // The 6-key build sends the command frame. The other build sends a bare "00" line, with its own
  // texts for a command no panel takes and for a failed write.
  if (v_.EeromClearAsCommand21) return Frame(cmd::TransferClear);
  // The 9-key build sends the two characters "00" as a line.
  Command c;
  c.Line = "00";
  c.Unsent = QStringLiteral("sd");
  c.WriteFailed = QStringLiteral("11");
  return c;
}

bool PanelLink::Send(const Command& c, int n) {
  // The logged lines go out before the write, so they show even when the write fails. Commands
  // made by Frame leave WriteFailed empty, so their failure adds no line.
  for (const QString& line : c.Logged) emit Log(line);
  if (server_->WriteLine(n, c.Line)) return true;
  if (!c.WriteFailed.isEmpty()) emit Log(c.WriteFailed);
  return false;
}
