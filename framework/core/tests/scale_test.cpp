/*
 * Tests the Balanca functions, which forward to one driver installed for the whole program, and
 * the serial driver behind them. A recording fake shows that calls and results pass through
 * unchanged. A pseudo-terminal plays the scale for the serial driver: it waits for the request
 * byte and sends back a prepared frame. ScriptedMessages collects the message boxes so that their
 * texts can be checked.
 */
#include "framework/core/scale.h"
#include "framework/core/serial_scale_driver.h"
#include "framework/testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace {

// Records the calls and answers with fixed results.
class FakeScaleDriver final : public ScaleDriver {
public:
    // Lives outside the driver, because installing hands the driver over while the test still has
    // to read the calls, even after the driver has been replaced.
    struct Log {
        QStringList calls;
    };
    explicit FakeScaleDriver(Log &log) : log_(log) {}

    int ConfiguraBalanca(int reserved, int windowHandle) override
    {
        log_.calls << QStringLiteral("ConfiguraBalanca(%1,%2)").arg(reserved).arg(windowHandle);
        return 1;
    }
    int InicializaLeitura(int reserved) override
    {
        log_.calls << QStringLiteral("InicializaLeitura(%1)").arg(reserved);
        return 1;
    }
    double ObtemInformacao(int reserved, int weightType) override
    {
        log_.calls << QStringLiteral("ObtemInformacao(%1,%2)").arg(reserved).arg(weightType);
        return 12345.0;
    }
    int ExibeMsgErro(int windowHandle) override
    {
        log_.calls << QStringLiteral("ExibeMsgErro(%1)").arg(windowHandle);
        // An unusual value, so a wrapper that returned a fixed 0 or 1 would be noticed.
        return 7;
    }
    int FinalizaLeitura(int reserved) override
    {
        log_.calls << QStringLiteral("FinalizaLeitura(%1)").arg(reserved);
        return 1;
    }

private:
    Log &log_;
};

// Every test leaves the program without a scale, as it starts.
class Balanca : public ::testing::Test {
protected:
    void TearDown() override { installScaleDriver(nullptr); }
};

// A scale at the far end of a pseudo-terminal: waits for ENQ, then sends the given answer.
class PtyScale {
public:
    PtyScale()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        slave_ = slave; // kept open so the terminal lives while the driver reopens it
        path_ = QString::fromLocal8Bit(name);
    }
    // The thread uses master_, so it must finish before the descriptors are closed.
    ~PtyScale()
    {
        if (responder_.joinable())
            responder_.join();
        ::close(master_);
        ::close(slave_);
    }
    // The object owns two descriptors and its thread holds `this`, so a copy would close them
    // twice.
    PtyScale(const PtyScale &) = delete;
    PtyScale &operator=(const PtyScale &) = delete;

    const QString &path() const { return path_; }
    bool sawEnq() const { return sawEnq_; }

    // Answers a single request and then ends. An empty answer plays a silent scale: the request is
    // noted but nothing is sent.
    void answerWith(QByteArray answer)
    {
        responder_ = std::thread([this, answer = std::move(answer)] {
            pollfd watch{master_, POLLIN, 0};
            char byte = 0;
            // Gives up after two seconds without input, so the join in the destructor cannot wait
            // forever. Bytes other than the request are read and dropped.
            while (::poll(&watch, 1, 2000) > 0 && ::read(master_, &byte, 1) == 1) {
                if (byte == 0x05) {
                    // Set before the answer is written, so a driver that has received the weight
                    // implies the flag is already true.
                    sawEnq_ = true;
                    if (!answer.isEmpty())
                        [[maybe_unused]] const auto written =
                            ::write(master_, answer.constData(), answer.size());
                    return;
                }
            }
        });
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
    std::thread responder_;
    // Written by the responder thread and read by the test thread.
    std::atomic<bool> sawEnq_{false};
};

} // namespace

TEST(FormataPesoBalanca, PutsTheCommaBeforeThreeDecimals)
{
    struct Case {
        const char *digits;
        const char *weight;
    };
    // Short input is padded to four digits, so "7" becomes "0007" and then "0,007". Five digits
    // keep their leading zeros, and six digits or none give an empty text.
    const Case cases[] = {
        {"7", "0,007"},      {"12", "0,012"},       {"123", "0,123"},
        {"1234", "1,234"},   {"12345", "12,345"},   {"00500", "00,500"},
        {"123456", ""},      {"", ""},
    };
    for (const Case &c : cases) {
        // Starts with old content, so the empty results prove that the output is cleared and not
        // merely left alone.
        QString weight = QStringLiteral("lixo anterior");
        FormataPesoBalanca(QString::fromLatin1(c.digits), weight);
        EXPECT_EQ(weight, QString::fromLatin1(c.weight)) << c.digits;
    }
}

TEST_F(Balanca, WrappersCallTheInstalledDriver)
{
    FakeScaleDriver::Log log;
    installScaleDriver(std::make_unique<FakeScaleDriver>(log));
    EXPECT_EQ(BalancaConfigura(0, 4242), 1);
    EXPECT_EQ(BalancaInicializaLeitura(0), 1);
    EXPECT_EQ(BalancaObtemInformacao(0, 2), 12345.0);
    EXPECT_EQ(BalancaExibeMsgErro(4242), 7);
    EXPECT_EQ(BalancaFinalizaLeitura(0), 1);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("ConfiguraBalanca(0,4242)"),
                                      QStringLiteral("InicializaLeitura(0)"),
                                      QStringLiteral("ObtemInformacao(0,2)"),
                                      QStringLiteral("ExibeMsgErro(4242)"),
                                      QStringLiteral("FinalizaLeitura(0)")}));
}

TEST_F(Balanca, WithoutDriverEverythingFailsQuietlyAndTheErrorSaysSo)
{
    FakeScaleDriver::Log log;
    installScaleDriver(std::make_unique<FakeScaleDriver>(log));
    // Removes the driver again, so the log can show that nothing reaches it afterwards.
    installScaleDriver(nullptr);
    ASSERT_EQ(scaleDriver(), nullptr);

    ScriptedMessages boxes;
    EXPECT_EQ(BalancaConfigura(0, 1), 0);
    EXPECT_EQ(BalancaInicializaLeitura(0), 0);
    EXPECT_EQ(BalancaObtemInformacao(0, 1), 0.0);
    EXPECT_EQ(BalancaFinalizaLeitura(0), 0);
    // The failing calls stay silent; the message appears only when BalancaExibeMsgErro is asked
    // for it.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(BalancaExibeMsgErro(1), 0);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nenhuma balança está configurada nesta estação.")});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST(ScaleSerialFrame, ParsesTheAnswerFrame)
{
    using S = SerialScaleDriver::FrameStatus;
    struct Case {
        QByteArray received;
        S status;
        int weight;
    };
    // A frame is 0x02, five digits and 0x03. Bytes before the start and after the end are ignored.
    // A frame cut short is Incomplete, while wrong characters or a sixth digit in place of the end
    // byte are Invalid. The literals are split because a hex escape would swallow the digits after
    // it, and the one with a NUL inside needs its length of 9.
    const Case cases[] = {
        {QByteArray("\x02" "01234" "\x03"), S::Weight, 1234},
        {QByteArray("\xff\x00\x02" "00007" "\x03", 9), S::Weight, 7},
        {QByteArray("\x02" "99999" "\x03" "\x02"), S::Weight, 99999},
        {QByteArray(), S::Incomplete, 0},
        {QByteArray("01234"), S::Incomplete, 0},
        {QByteArray("\x02" "0123"), S::Incomplete, 0},
        {QByteArray("\x02" "01234"), S::Incomplete, 0},
        {QByteArray("\x02" "IIIII" "\x03"), S::Invalid, 0},
        {QByteArray("\x02" "-0123" "\x03"), S::Invalid, 0},
        {QByteArray("\x02" "012345" "\x03"), S::Invalid, 0},
    };
    for (const Case &c : cases) {
        const SerialScaleDriver::Frame frame = SerialScaleDriver::parseFrame(c.received);
        EXPECT_EQ(frame.status, c.status) << c.received.toHex().constData();
        EXPECT_EQ(frame.weight, c.weight) << c.received.toHex().constData();
    }
}

TEST_F(Balanca, SerialScaleIsReadThroughTheWrappers)
{
    PtyScale scale;
    // The stray byte before the frame must be skipped.
    scale.answerWith(QByteArray("\x7f\x02" "01234" "\x03"));
    installScaleDriver(std::make_unique<SerialScaleDriver>(scale.path(), 9600, 2000));

    EXPECT_EQ(BalancaConfigura(0, 0), 1);
    ASSERT_EQ(BalancaInicializaLeitura(0), 1);
    const double weight = BalancaObtemInformacao(0, 1);
    EXPECT_TRUE(scale.sawEnq());
    QString text;
    // The weight comes back as the number 1234, which prints as "1234" without the frame's leading
    // zero and is then formatted as "1,234".
    FormataPesoBalanca(QString::number(weight), text);
    EXPECT_EQ(text, QStringLiteral("1,234"));
    EXPECT_EQ(BalancaFinalizaLeitura(0), 1);
}

TEST_F(Balanca, SerialScaleFailuresAreShownInPortuguese)
{
    struct Case {
        const char *name;
        QByteArray answer;
        QString message;
        int state;
    };
    // The state tells the two failures apart: -1 when a frame arrived without a usable weight, 0
    // when nothing arrived. The weight is 0.0 in both cases.
    const Case cases[] = {
        {"no weight", QByteArray("\x02" "IIIII" "\x03"),
         QStringLiteral("A balança não informou um peso válido (peso instável, negativo ou acima "
                        "da capacidade)."),
         -1},
        {"silent", QByteArray(), QStringLiteral("A balança não respondeu na porta %1."), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PtyScale scale;
        scale.answerWith(c.answer);
        installScaleDriver(std::make_unique<SerialScaleDriver>(scale.path(), 9600, 300));
        // Starting succeeds because the port opens; the failure appears only when the weight is
        // read.
        ASSERT_EQ(BalancaInicializaLeitura(0), 1);
        EXPECT_EQ(BalancaObtemInformacao(0, 1), 0.0);
        EXPECT_EQ(scaleDriver()->EstadoUltimaLeitura(), c.state);
        ScriptedMessages boxes;
        EXPECT_EQ(BalancaExibeMsgErro(0), 1);
        // The terminal's path is known only once it has been opened, so it is filled in here. Qt
        // warns when arg() finds no placeholder, hence the check.
        EXPECT_EQ(boxes.texts(), QStringList{c.message.contains(QLatin1String("%1"))
                                                 ? c.message.arg(scale.path())
                                                 : c.message});
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        BalancaFinalizaLeitura(0);
    }
}

TEST_F(Balanca, SerialScaleOnMissingPortCannotStart)
{
    const QString port = QStringLiteral("/dev/tarvo-balanca-inexistente");
    installScaleDriver(std::make_unique<SerialScaleDriver>(port));
    EXPECT_EQ(BalancaConfigura(0, 0), 0);
    // Unlike a silent scale, a missing port already fails at the start, and the reason is kept for
    // the message below.
    EXPECT_EQ(BalancaInicializaLeitura(0), 0);
    ScriptedMessages boxes;
    BalancaExibeMsgErro(0);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Não foi possível abrir a porta %1 da balança: porta não "
                                         "encontrada.")
                              .arg(port)});
}
