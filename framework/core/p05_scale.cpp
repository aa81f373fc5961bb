#include "framework/core/p05_scale.h"

#include "framework/core/errors.h"
#include "framework/core/serial_scale_driver.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace tarvo {

namespace {

std::unique_ptr<P05Driver> &installedDriver(int balanca = 0)
{
    static std::unique_ptr<P05Driver> drivers[3];
    return drivers[balanca >= 0 && balanca <= 2 ? balanca : 0];
}

} // namespace

QStringList LinhasConfiguracaoP05Padrao(const QString &dirPeso)
{
    return {QStringLiteral("[CFG]"),
            QStringLiteral("Serial=0"),
            QStringLiteral("BaudRate=2"),
            QStringLiteral("Paridade=0"),
            QStringLiteral("DataBits=1"),
            QStringLiteral("Diponibilizacao=0"),
            QStringLiteral("Minimizado=0"),
            QStringLiteral("Continuo=0"),
            QStringLiteral("DirPeso=") + dirPeso,
            QStringLiteral("TempoLeitura=100"),
            QStringLiteral("TipoLeitura=0"),
            QStringLiteral("UmStop=1")};
}

bool CriaConfiguracaoP05Padrao(const QString &arquivoIni, const QString &dirPeso)
{
    if (QFileInfo::exists(arquivoIni))
        return false;
    QSaveFile file(arquivoIni);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível criar %1.").arg(arquivoIni));
    file.write(LinhasConfiguracaoP05Padrao(dirPeso).join(QStringLiteral("\r\n")).toLocal8Bit() +
               "\r\n");
    if (!file.commit())
        throw Error(QStringLiteral("Não foi possível criar %1.").arg(arquivoIni));
    return true;
}

ConfiguracaoP05 LeConfiguracaoP05(const QString &arquivoIni, const QString &pastaPadrao,
                                  int casasQuandoZero)
{
    const QFileInfo info(arquivoIni);
    if (!info.isFile() || !info.isReadable())
        throw Error(QStringLiteral("Arquivo %1 não encontrado.").arg(arquivoIni));
    QSettings ini(arquivoIni, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw Error(QStringLiteral("Arquivo %1 com formato inválido.").arg(arquivoIni));
    ini.beginGroup(QStringLiteral("CFG"));
    const auto inteiro = [&ini](const char *chave, int padrao) {
        bool ok = false;
        const int v = ini.value(QString::fromLatin1(chave)).toString().trimmed().toInt(&ok);
        return ok ? v : padrao;
    };
    ConfiguracaoP05 c;
    c.Serial = inteiro("Serial", 0);
    c.BaudRate = inteiro("BaudRate", 0);
    c.Paridade = inteiro("Paridade", 2);
    c.DataBits = inteiro("DataBits", 0);
    c.Diponibilizacao = inteiro("Diponibilizacao", 0);
    c.DirPeso = ini.value(QStringLiteral("DirPeso"), pastaPadrao).toString();
    const int casas = inteiro("CasasDecimais", 0);
    c.CasasDecimais = casas == 0 ? casasQuandoZero : casas;
    return c;
}

QString SeparaCasasDecimaisP05(const QString &digitos, int casasDecimais)
{
    const int casas = casasDecimais <= 0 ? 3 : casasDecimais;
    QString d = digitos.trimmed();
    if (d.size() <= casas)
        d = QString(casas + 1 - d.size(), QLatin1Char('0')) + d;
    return d.left(d.size() - casas) + QLatin1Char(',') + d.right(casas);
}

void installP05Driver(std::unique_ptr<P05Driver> driver)
{
    installedDriver() = std::move(driver);
}

P05Driver *p05Driver()
{
    return installedDriver().get();
}

void installP05Driver(int balanca, std::unique_ptr<P05Driver> driver)
{
    if (balanca == 1 || balanca == 2)
        installedDriver(balanca) = std::move(driver);
}

P05Driver *p05Driver(int balanca)
{
    return balanca == 1 || balanca == 2 ? installedDriver(balanca).get() : nullptr;
}

P05SobreBalanca::P05SobreBalanca(FabricaBalanca fabrica) : fabrica_(std::move(fabrica))
{
    if (!fabrica_)
        fabrica_ = [](const QString &dispositivo, int baudRate) -> std::unique_ptr<ScaleDriver> {
            // The file's small values are the library's own codes, not bits per second.
            return std::make_unique<SerialScaleDriver>(dispositivo,
                                                       baudRate >= 1200 ? baudRate : 9600);
        };
}

QString P05SobreBalanca::dispositivoDaPorta(int porta)
{
    return QStringLiteral("/dev/ttyS%1").arg(porta - 1);
}

int P05SobreBalanca::AbrePorta(int porta, int baudRate, int, int)
{
    balanca_ = fabrica_(dispositivoDaPorta(porta), baudRate);
    if (balanca_ && balanca_->InicializaLeitura(0) == 1)
        return 1;
    balanca_.reset();
    return 0;
}

int P05SobreBalanca::PegaPeso(int disponibilizacao, QByteArray &buffer, const QString &)
{
    if (!balanca_)
        return 0;
    const double peso = balanca_->ObtemInformacao(0, disponibilizacao);
    if (peso <= 0)
        return 0;
    buffer = QByteArray::number(static_cast<qint64>(peso)).left(6);
    return 1;
}

void P05SobreBalanca::FechaPorta()
{
    if (balanca_)
        balanca_->FinalizaLeitura(0);
    balanca_.reset();
}

} // namespace tarvo
