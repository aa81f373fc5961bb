/*
 * Reads weights from a scale on a serial port by sending a one-byte request and waiting for a
 * framed answer. InicializaLeitura opens the port, ObtemInformacao does the exchange and leaves it
 * open, and FinalizaLeitura closes it. The methods share the port and the last error, state and
 * raw answer. Each operation clears the old error first, so ExibeMsgErro shows the failure of the
 * latest one and has to be called before FinalizaLeitura.
 */
#include "framework/core/serial_scale_driver.h"

#include "framework/core/messages.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace tarvo {

namespace {

constexpr char kEnq = 0x05;
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
// A full frame is kStx, this many digits and kEtx: seven bytes.
constexpr int kDigits = 5;

// Must be called while the failed port object still exists, since the reason is read from it.
QString openFailureReason(const QSerialPort &port)
{
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("porta não encontrada");
    case QSerialPort::PermissionError:
        return QStringLiteral("acesso negado (a porta está em uso ou sem permissão)");
    case QSerialPort::OpenError:
        return QStringLiteral("a porta já está aberta");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("configuração não suportada pela porta");
    default:
        return QStringLiteral("erro %1 da porta serial").arg(static_cast<int>(port.error()));
    }
}

// Letters are matched in upper case; any other character means no parity.
QSerialPort::Parity parityOf(char parity)
{
    switch (parity) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'S':
        return QSerialPort::SpaceParity;
    case 'M':
        return QSerialPort::MarkParity;
    default:
        return QSerialPort::NoParity;
    }
}

} // namespace

SerialScaleDriver::SerialScaleDriver(QString portName, qint32 baudRate, int timeoutMs)
    : SerialScaleDriver(std::move(portName), Line{baudRate}, timeoutMs)
{
}

SerialScaleDriver::SerialScaleDriver(QString portName, Line line, int timeoutMs)
    : portName_(std::move(portName)), line_(line), timeoutMs_(timeoutMs)
{
}

SerialScaleDriver::~SerialScaleDriver() = default;

bool SerialScaleDriver::openPort()
{
    // An open port is reused as it is, so the line settings below apply only when a new port
    // object is made.
    if (port_ && port_->isOpen())
        return true;
    port_ = std::make_unique<QSerialPort>(portName_);
    port_->setBaudRate(line_.baudRate);
    // The enum values equal the number of bits, which allows the cast; a number outside 5 to 8
    // falls back to 8.
    port_->setDataBits(line_.dataBits >= 5 && line_.dataBits <= 8
                           ? static_cast<QSerialPort::DataBits>(line_.dataBits)
                           : QSerialPort::Data8);
    port_->setParity(parityOf(line_.parity));
    port_->setStopBits(line_.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_->setFlowControl(line_.flowControl == 'R'   ? QSerialPort::HardwareControl
                          : line_.flowControl == 'X' ? QSerialPort::SoftwareControl
                                                     : QSerialPort::NoFlowControl);
    if (port_->open(QIODevice::ReadWrite))
        return true;
    lastError_ = QStringLiteral("Não foi possível abrir a porta %1 da balança: %2.")
                     .arg(portName_, openFailureReason(*port_));
    // Dropped only after the message above has read the error from it. The next call then starts
    // with a new port object.
    port_.reset();
    return false;
}

int SerialScaleDriver::ConfiguraBalanca(int, int)
{
    lastError_.clear();
    // Configuring only tests that the port opens. It closes the port again unless it was open
    // beforehand, so that a reading in progress keeps its connection.
    const bool readingUnderWay = port_ && port_->isOpen();
    if (!openPort())
        return 0;
    if (!readingUnderWay)
        port_.reset();
    return 1;
}

int SerialScaleDriver::InicializaLeitura(int)
{
    lastError_.clear();
    return openPort() ? 1 : 0;
}

double SerialScaleDriver::ObtemInformacao(int, int)
{
    lastError_.clear();
    // State 0 means no answer, so the early returns below need not set it; only an invalid frame
    // changes it.
    lastState_ = 0;
    lastAnswer_.clear();
    // Allows a reading without a prior InicializaLeitura; on failure openPort has already set the
    // error text.
    if (!openPort())
        return 0.0;
    port_->clear(QSerialPort::Input); // an answer left from an earlier request is stale
    port_->write(&kEnq, 1);
    // One deadline covers sending and receiving: with 1000 ms, a request that takes 200 ms to send
    // leaves 800 ms for the answer.
    const QDeadlineTimer deadline(timeoutMs_);
    if (!port_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
        lastError_ = QStringLiteral("Não foi possível enviar o pedido de peso à balança na porta %1.")
                         .arg(portName_);
        return 0.0;
    }
    QByteArray received;
    Frame frame;
    while (frame.status == FrameStatus::Incomplete && !deadline.hasExpired()
           && port_->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        // The answer may arrive in pieces, so the bytes are accumulated and the whole buffer is
        // parsed again after each piece.
        received += port_->readAll();
        frame = parseFrame(received);
    }
    // Kept for every outcome, so a partial or invalid answer can be inspected too.
    lastAnswer_ = received;
    switch (frame.status) {
    case FrameStatus::Weight:
        // A true weight of zero returns the same 0.0 as a failure; the difference is that the last
        // error stays empty.
        return frame.weight;
    case FrameStatus::Invalid:
        // The frame does not say why there is no weight, so every invalid answer is reported with
        // this one state.
        lastState_ = -1;
        lastError_ = QStringLiteral("A balança não informou um peso válido (peso instável, "
                                    "negativo ou acima da capacidade).");
        return 0.0;
    case FrameStatus::Incomplete:
        break;
    }
    lastError_ = QStringLiteral("A balança não respondeu na porta %1.").arg(portName_);
    return 0.0;
}

int SerialScaleDriver::ExibeMsgErro(int)
{
    if (lastError_.isEmpty())
        MensagemSistema(QStringLiteral("Nenhuma falha registrada na balança."), QStringLiteral("I"));
    else
        MensagemSistema(lastError_, QStringLiteral("E"));
    return 1;
}

int SerialScaleDriver::FinalizaLeitura(int)
{
    lastError_.clear();
    port_.reset();
    return 1;
}

SerialScaleDriver::Frame SerialScaleDriver::parseFrame(const QByteArray &received)
{
    // Bytes ahead of the first kStx are skipped as noise. Until seven bytes from there have
    // arrived, the empty result keeps the caller reading.
    const qsizetype start = received.indexOf(kStx);
    if (start < 0 || received.size() < start + kDigits + 2)
        return {};
    // With kStx at index 0 the end mark must stand at index 6. A complete frame with anything else
    // there is invalid, which ends the wait at once.
    if (received.at(start + kDigits + 1) != kEtx)
        return {FrameStatus::Invalid, 0};
    const QByteArray digits = received.mid(start + 1, kDigits);
    int weight = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return {FrameStatus::Invalid, 0};
        // Leading zeros vanish: the digits "01234" give 1234, and the largest result, 99999, fits
        // easily in an int.
        weight = weight * 10 + (c - '0');
    }
    return {FrameStatus::Weight, weight};
}

} // namespace tarvo
