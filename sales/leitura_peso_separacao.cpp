/*
 * Turns one reading of a picking-station scale into weight text and, if asked, into a quantity.
 * After a pause, control goes to one of three routes: a configured ScaleDriver object, the global
 * Balanca functions, or the P05 driver with settings from its INI file. The routes share no state,
 * and each closes what it opened before returning. Failures are shown to the user rather than
 * thrown, so callers get the zero text instead of an error.
 */
#include "sales/leitura_peso_separacao.h"

#include "barcode/balanca_rotina.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/p05_scale.h"
#include "framework/core/scale.h"

namespace tarvo::sales {

namespace {

const QString semPeso = QStringLiteral("0.000");

QString lePesoCadastrada(ScaleDriver &balanca)
{
    if (balanca.InicializaLeitura(0) != 1) {
        MensagemSistema(QStringLiteral("ERRO ao obter peso da balança!\rMsg.Original: ") +
                            balanca.UltimoErro(),
                        QStringLiteral("E"));
        return semPeso;
    }
    // The driver's figure is divided by 1000: 1234567 becomes 1234.567 and is then formatted with
    // three decimals and digit grouping.
    const double peso = balanca.ObtemInformacao(0, 0) / 1000.0;
    // State and reply are copied before FinalizaLeitura, so the message below describes this
    // reading and not the closing of it.
    const int estado = balanca.EstadoUltimaLeitura();
    const QString resposta = balanca.UltimoErro();
    balanca.FinalizaLeitura(0);
    if (peso > 0)
        return formatFloat(QStringLiteral("#,0.000;-#,0.000"), peso);
    MensagemSistema(barcode::LePesoBalanca(estado, resposta), QStringLiteral("I"));
    return semPeso;
}

QString lePesoPcScale(const BalancaSeparacao &b)
{
    if (BalancaInicializaLeitura(0) != 1) {
        BalancaExibeMsgErro(0);
        return semPeso;
    }
    QString peso = semPeso;
    const double digitos = BalancaObtemInformacao(0, b.TIPO_PESO_SEPAUT);
    // The cast drops any fraction, because the formatter takes whole digits as text. It writes
    // into peso, which may come back empty; the return line covers that.
    FormataPesoBalanca(QString::number(static_cast<qint64>(digitos)), peso);
    if (b.espera)
        b.espera(1000);
    BalancaFinalizaLeitura(0);
    return peso.isEmpty() ? semPeso : peso;
}

QString lePesoP05(const BalancaSeparacao &b)
{
    P05Driver *p05 = p05Driver();
    if (!p05) {
        MensagemSistema(QStringLiteral("Não será possível leitura de peso. Biblioteca P05.dll "
                                       "não encontrada no diretório da aplicação!"),
                        QStringLiteral("E"));
        return semPeso;
    }
    QString peso = semPeso;
    try {
        const ConfiguracaoP05 cfg = LeConfiguracaoP05(b.arquivoP05, b.pastaPrograma);
        // Serial counts from zero while AbrePorta is given a number from one: a stored 0 opens
        // port 1. The error message below shows the same raised number.
        if (p05->AbrePorta(cfg.Serial + 1, cfg.BaudRate, cfg.DataBits, cfg.Paridade) == 1) {
            // The inner try gives a failed reading its own message; without it, the outer handler
            // would report it as an unreadable INI file.
            try {
                QByteArray buffer;
                if (p05->PegaPeso(cfg.Diponibilizacao, buffer, cfg.DirPeso) == 1)
                    peso = SeparaCasasDecimaisP05(QString::fromLatin1(buffer), cfg.CasasDecimais);
                else
                    MensagemSistema(QStringLiteral("Erro na leitura da balança"),
                                    QStringLiteral("I"));
            } catch (const Error &e) {
                MensagemSistema(QStringLiteral("Erro na leitura da Balança. Msg. Original:") +
                                    e.message(),
                                QStringLiteral("E"));
            }
        } else {
            MensagemSistema(QStringLiteral("Erro ao abrir porta. Porta=%1, BaudRate=%2, "
                                           "DataBits=%3, Paridade=%4")
                                .arg(cfg.Serial + 1)
                                .arg(cfg.BaudRate)
                                .arg(cfg.DataBits)
                                .arg(cfg.Paridade),
                            QStringLiteral("E"));
        }
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Não foi possível ler arquivo INI de configuração da "
                                       "balança. Msg. Original:") +
                            e.message(),
                        QStringLiteral("E"));
    }
    // Reached after a reading, a refused open and a caught Error alike, so no handled failure
    // leaves the port open.
    p05->FechaPorta();
    return peso;
}

} // namespace

QString RotinaBalancaSeparacao()
{
    return QStringLiteral("UF_frmSepPedAut");
}

// The first pause applies whichever route follows; the '0' route pauses again before closing, so
// it waits 2000 ms in total. The callback may be empty, and calling an empty std::function throws,
// hence the tests. A type other than '0' or '1' gives the zero text without a message.
QString LePesoBalancaSeparacao(const BalancaSeparacao &b)
{
    if (b.espera)
        b.espera(1000);
    if (b.cadastrada)
        return lePesoCadastrada(*b.cadastrada);
    const QString tipo = b.TIPO_BALSEPARAUTOMT.trimmed();
    if (tipo == QLatin1String("0"))
        return lePesoPcScale(b);
    if (tipo == QLatin1String("1"))
        return lePesoP05(b);
    return semPeso;
}

QString QuantidadeDoPeso(const QString &peso, const QString &MULTIPLICADOR)
{
    if (MULTIPLICADOR.trimmed().isEmpty())
        return peso;
    // Both texts are parsed to numbers first: a weight of 1.5 with a multiplier of 12 gives 18,
    // written with three decimals.
    return formatFloat(QStringLiteral("#,##0.000"),
                       TextoParaValor(peso) * TextoParaValor(MULTIPLICADOR));
}

} // namespace tarvo::sales
