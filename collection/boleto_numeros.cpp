#include "collection/boleto_numeros.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/highest_entry.h"
#include "framework/db/transaction.h"

#include <QLoggingCategory>

#include <array>
#include <limits>
#include <utility>

namespace tarvo::receivables {

namespace {

Q_LOGGING_CATEGORY(lcBoletoNumeros, "tarvo.receivables.boletos")

using namespace Qt::StringLiterals;

template <size_t N>
int ordinalOf(const std::array<const char16_t *, N> &names, const QString &name, int first)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QStringView(names[i]))
            return first + int(i);
    return 0;
}

const std::array<const char16_t *, 5> caracTitulo = {u"tcSimples", u"tcVinculada",
                                                     u"tcCaucionada", u"tcDescontada", u"tcVendor"};
const std::array<const char16_t *, 2> tipoCarteira = {u"tctSimples", u"tctRegistrada"};

} // namespace

QString FormataNossoNumeroCobreBem(const QString &numero, const QString &formato)
{
    return formato == u"1"_s ? numero + u"00000"_s : numero;
}

bool MontaNossoNumero(qint64 numero, qint64 prefixo, int tamanho, QString &nossoNumero,
                      QString &recusa)
{
    try {
        const QString n = QString::number(numero);
        const QString p = QString::number(prefixo);
        if (n.size() >= tamanho) {
            recusa = u"Número do boleto a ser gerado é maior que o permitido para a "
                     "carteira. Entre em contato com o suporte técnico."_s;
            return false;
        }
        if (p.size() + n.size() > tamanho) {
            recusa = u"Prefixo a ser adicionado ao número do boleto, excede a quantidade "
                     "de caracteres máximos permitidos. Entre em contato com o suporte "
                     "técnico."_s;
            return false;
        }
        nossoNumero = p + QString(tamanho - p.size() - n.size(), u'0') + n;
        return true;
    } catch (const std::exception &) {
        recusa = u"Não foi possível obter nosso número para o boleto. Entre em contato "
                 "com o suporte técnico"_s;
        return false;
    }
}

bool MontaNossoNumero(qint64 numero, qint64 prefixo, int tamanho, QString &nossoNumero)
{
    QString recusa;
    if (MontaNossoNumero(numero, prefixo, tamanho, nossoNumero, recusa))
        return true;
    MensagemSistema(recusa, u"I"_s);
    return false;
}

QString RetornaCodigoTamanhoNossoNumero(const QString &numero)
{
    bool ok = false;
    const int valor = numero.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(u"'%1' não é um valor inteiro válido."_s.arg(numero));
    const qsizetype tamanho = QString::number(valor).size();
    if (tamanho <= 5)
        return u"2"_s;
    return QString::number(tamanho - 3);
}

int RetornaDigitoBanco(const QString &codigoBanco)
{
    static const std::array<std::pair<const char16_t *, int>, 14> digitos = {{
        {u"001", 9}, {u"341", 7}, {u"104", 0}, {u"033", 7}, {u"237", 2}, {u"399", 9},
        {u"085", 1}, {u"004", 3}, {u"389", 1}, {u"756", 0}, {u"422", 7}, {u"021", 3},
        {u"041", 8}, {u"070", 1},
    }};
    for (const auto &[codigo, digito] : digitos)
        if (codigoBanco == QStringView(codigo))
            return digito;
    return 0;
}

int RetornaTipoCobrancaACBr(const QString &nome)
{
    static const std::array<const char16_t *, 21> nomes = {
        u"cobBancoDoBrasil",  u"cobSantander",      u"cobCaixaEconomica", u"cobCaixaSicob",
        u"cobBradesco",       u"cobItau",           u"cobBancoMercantil", u"cobSicred",
        u"cobBancoob",        u"cobBanrisul",       u"cobBanestes",       u"cobHSBC",
        u"cobBancoDoNordeste", u"cobBRB",           u"cobBicBanco",       u"cobBradescoSICOOB",
        u"cobBancoSafra",     u"cobSafraBradesco",  u"cobBancoCECRED",    u"cobBancoABCBrasil",
        u"cobDaycoval"};
    return ordinalOf(nomes, nome, 1);
}

int RetornaTipoCobrancaRyBoleto(const QString &nome)
{
    if (nome == u"RycobSantander"_s)
        return 2;
    if (nome == u"cobDaycovalItau"_s)
        return 22;
    if (nome == u"cobFidcBradesco"_s)
        return 23;
    return 0;
}

int RetornaCaracTituloACBr(const QString &nome)
{
    return ordinalOf(caracTitulo, nome, 0);
}

int RetornaCaracTituloRyBoleto(const QString &nome)
{
    return ordinalOf(caracTitulo, nome, 0);
}

int RetornaTipoCarteiraACBr(const QString &nome)
{
    return ordinalOf(tipoCarteira, nome, 0);
}

int RetornaTipoCarteiraRyBoleto(const QString &nome)
{
    return ordinalOf(tipoCarteira, nome, 0);
}

bool UsaNumeroTituloBoleto(db::Database &db, int empresa, const QString &banco,
                           const QString &carteira)
{
    // A failed read would print another document number on the boleto: it stops the issue,
    // which shows it after its rollback.
    try {
        return db.scalar(u"SELECT NUM_TIT_BOLETO FROM CB_CARCOB WHERE COD_EMP = ?"
                         " AND COD_BAN = ? AND COD_CAR = ?"_s,
                         {empresa, banco, carteira})
                   .toString() == u"S"_s;
    } catch (const std::exception &e) {
        qCWarning(lcBoletoNumeros).noquote()
            << "NUM_TIT_BOLETO da carteira" << banco << carteira << ":" << errorMessage(e);
        throw;
    }
}

std::optional<QString> RecusaBoletoExistente(db::Database &db, int empresa, qint64 nossoNumero,
                                             int gerados, const QString &modoRomaneio)
{
    const bool existe = !db.scalar(u"SELECT NOSSONUMERO FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ?"
                                   " AND NOSSONUMERO = ?"_s,
                                   {empresa, nossoNumero})
                             .isNull();
    if (!existe)
        return std::nullopt;
    if (modoRomaneio == u"N"_s)
        return u"Não foi possível emitir o boleto, já existe boleto com o mesmo número que está "
               "para ser impresso. Entre em contato com o suporte técnico antes de tentar "
               "novamente!"_s;
    if (modoRomaneio == u"S"_s && gerados == 0)
        return u"Não foi possível gerar os boletos do romaneio, já existe boleto com o mesmo "
               "número que está para ser impresso. Entre em contato com o suporte técnico antes "
               "de tentar novamente!"_s;
    if (modoRomaneio == u"S"_s && gerados > 0)
        return u"ERRO! Só foi possível gerar alguns boletos do romaneio, já existe boleto com o "
               "mesmo número que está para ser impresso, após o término da geração entre em "
               "contato com o suporte técnico antes de tentar novamente!"_s;
    return std::nullopt;
}

bool VerificaBoletoExistente(db::Database &db, int empresa, qint64 nossoNumero, int gerados,
                             const QString &modoRomaneio)
{
    const std::optional<QString> recusa =
        RecusaBoletoExistente(db, empresa, nossoNumero, gerados, modoRomaneio);
    if (recusa)
        MensagemSistema(*recusa, u"E"_s);
    return recusa.has_value();
}

int ObtemProximoTituloBoletoTeste(db::Database &db, int empresa)
{
    try {
        return db::emSavepoint(db, [&] {
            // a counter, so two workstations never take the same number; it starts above the
            // test titles already there: the company's top entry of their partial index, not
            // a walk down its titles past the ordinary ones numbered above them
            const db::HighestEntryRead maior = db::highestEntry(
                db, {.column = u"TITULO"_s,
                     .table = u"CR_TITULO"_s,
                     .terms = u"TRIM(TIPO) = 'BT'"_s,
                     .company = empresa});
            const qint64 topo = db.scalar(maior.sql, maior.values).toLongLong();
            return int(db::nextCounterValue(db, u"CR_TITULO.BT"_s, QString::number(empresa),
                                            topo));
        });
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao obter próxima numeração para título de boleto teste! "
                        "Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return 0;
    }
}

} // namespace tarvo::receivables
