/*
 * Takes one weight from a scale and returns it as a double, with 0 standing for no weight. A
 * capture either carries a registered scale's driver, read in an initialise, query and finish
 * cycle, or carries none and goes to the P05 library. The P05 path keeps a fixed order: driver
 * found, settings read, port opened, weight taken, port closed. Exceptions raised while reading
 * are caught beside the device calls and shown as messages, so callers test the number instead of
 * catching.
 */
#include "barcode/captura_peso.h"

#include "barcode/balanca_rotina.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/p05_scale.h"
#include "framework/core/scale.h"

#include <QFileInfo>

namespace tarvo::barcode {

namespace {

// Calling an empty std::function would throw, so a capture without `espera` goes on with no pause.
void pausa(const CapturaPeso &c)
{
    if (c.espera)
        c.espera(1000);
}

double lePesoCadastrada(ScaleDriver &balanca)
{
    try {
        // Any result but 1 is a failure. The driver's last error is thrown to the catch below,
        // which shows it and lets the function end in 0.
        if (balanca.InicializaLeitura(0) != 1)
            throw Error(balanca.UltimoErro());
        // The driver's figure is taken as thousandths: 12340 becomes 12.34.
        const double peso = balanca.ObtemInformacao(0, 0) / 1000.0;
        // State and answer are fetched before FinalizaLeitura ends the reading, because they are
        // needed afterwards to explain a weight of 0 or less.
        const int estado = balanca.EstadoUltimaLeitura();
        const QByteArray resposta = balanca.UltimaResposta();
        balanca.FinalizaLeitura(0);
        if (peso > 0)
            return peso;
        MensagemSistema(LePesoBalanca(estado, resposta), QStringLiteral("I"));
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao obter peso da balança!\nMsg.Original: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
    }
    return 0;
}

// True means stop: the message has been shown and the null pointer must not be used.
bool semBiblioteca(P05Driver *p05)
{
    if (p05)
        return false;
    MensagemSistema(QStringLiteral("Não será possível leitura de peso. Biblioteca P05.dll não "
                                   "encontrada no diretório da aplicação!"),
                    QStringLiteral("E"));
    return true;
}

// The weight the library wrote: its digits with the decimal comma before the last `casas`.
double pegaPeso(P05Driver &p05, const ConfiguracaoP05 &cfg)
{
    try {
        QByteArray buffer;
        if (p05.PegaPeso(cfg.Diponibilizacao, buffer, cfg.DirPeso) != 1) {
            MensagemSistema(QStringLiteral("Erro na leitura da balança"), QStringLiteral("I"));
            return 0;
        }
        const QString digitos = QString::fromLatin1(buffer).trimmed();
        if (digitos.isEmpty())
            throw Error(QStringLiteral("A balança não informou o peso."));
        // The conversion only tests that the text is a whole number; its result is dropped, since
        // the decimal comma is placed in the text itself. "012345" with 2 decimals becomes
        // "0123,45", read as 123.45.
        bool ok = false;
        digitos.toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Peso \"%1\" inválido.").arg(digitos));
        return TextoParaValor(SeparaCasasDecimaisP05(digitos, cfg.CasasDecimais));
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro na leitura da Balança. Msg. Original:") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return 0;
    }
}

double lePesoP05(const QString &pasta)
{
    P05Driver *p05 = p05Driver();
    if (semBiblioteca(p05))
        return 0;
    const QString arquivo = pasta + QStringLiteral("/P05.INI");
    // Without its settings the library would open port 1 at baud 0: stop at the message.
    if (!QFileInfo(arquivo).isFile()) {
        MensagemSistema(QStringLiteral("Necessário arquivo de configuração da balança (P05.ini). "
                                       "Entre em contato com o suporte."),
                        QStringLiteral("E"));
        p05->FechaPorta();
        return 0;
    }
    double peso = 0;
    try {
        // The last argument stands in for a CasasDecimais of 0, so this route reads such a file
        // with 2 decimals; the two-scale route passes 0 to keep the gap visible.
        const ConfiguracaoP05 cfg = LeConfiguracaoP05(arquivo, pasta, 2);
        // Serial counts from 0 and AbrePorta from 1: Serial 0 opens port 1.
        if (p05->AbrePorta(cfg.Serial + 1, cfg.BaudRate, cfg.DataBits, cfg.Paridade) == 1)
            peso = pegaPeso(*p05, cfg);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Não foi possível ler arquivo INI de configuração da "
                                       "balança. Msg. Original:") +
                            errorMessage(e),
                        QStringLiteral("E"));
    }
    // Placed after the try, so the port is closed after a good reading, a failed open or an
    // exception alike.
    p05->FechaPorta();
    return peso;
}

double lePesoP05Dupla(const QString &pasta, int balanca)
{
    P05Driver *p05 = p05Driver(balanca);
    if (semBiblioteca(p05))
        return 0;
    const QString arquivo = pasta + QStringLiteral("/P05.INI");
    double peso = 0;
    try {
        // Read without an existence check: a missing file has every default, and so no
        // decimals, which are refused below.
        ConfiguracaoP05 cfg;
        cfg.CasasDecimais = 0;
        cfg.DirPeso = pasta;
        if (QFileInfo(arquivo).isFile())
            cfg = LeConfiguracaoP05(arquivo, pasta, 0);
        // Tested before the port is opened: without the number of decimals the digits cannot be
        // turned into a weight.
        if (cfg.CasasDecimais == 0) {
            MensagemSistema(QStringLiteral("Não informado parâmetro para Casas Decimais da "
                                           "balança posicionada."),
                            QStringLiteral("E"));
        } else if (p05->AbrePorta(cfg.Serial + 1, cfg.BaudRate, cfg.DataBits, cfg.Paridade) != 1) {
            MensagemSistema(QStringLiteral("Falha ao abrir Porta.\nPorta=%1\nBaudRate=%2\n"
                                           "Paridade=%3\nDataBits=%4\nCasasDecimais=%5")
                                .arg(cfg.Serial)
                                .arg(cfg.BaudRate)
                                .arg(cfg.Paridade)
                                .arg(cfg.DataBits)
                                .arg(cfg.CasasDecimais),
                            QStringLiteral("I"));
        } else {
            peso = pegaPeso(*p05, cfg);
        }
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Não foi possível ler arquivo INI de configuração da "
                                       "balança. Msg. Original:") +
                            errorMessage(e),
                        QStringLiteral("E"));
    }
    p05->FechaPorta();
    return peso;
}

} // namespace

double CapturaPesoBalanca(const CapturaPeso &c)
{
    pausa(c);
    if (c.balanca)
        return lePesoCadastrada(*c.balanca);
    return lePesoP05(c.pastaP05);
}

QString RotinaBalancaDupla(const QString &rotinaBase, int balanca)
{
    return rotinaBase + QString::number(balanca);
}

// With a registered scale the number `balanca` is not looked at, so the caller must already have
// put the driver of the wanted scale in the capture.
double CapturaPesoBalancaDupla(const CapturaPeso &c, int balanca)
{
    if (c.balanca)
        return lePesoCadastrada(*c.balanca);
    pausa(c);
    // The number is padded to two digits, so scale 1 reads from "/BALANCA01" under the base
    // folder.
    return lePesoP05Dupla(
        c.pastaP05 + QStringLiteral("/BALANCA%1").arg(balanca, 2, 10, QLatin1Char('0')), balanca);
}

} // namespace tarvo::barcode
