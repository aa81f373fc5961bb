#include "collection/cobranca_rotinas.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

QVariant nuloSeInvalida(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}

// A text the caller left out is stored as no text.
QVariant textoOuNulo(const QString &t)
{
    return t.isNull() ? QVariant() : QVariant(t);
}

template <class T> QVariant nuloSeAusente(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// The counter would create a missing row: a wallet is only ever made by its register.
void exigeCarteira(db::Database &db, int empresa, const QString &banco, const QString &carteira)
{
    if (db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                  " AND COD_CAR = ?"_s,
                  {empresa, banco, carteira})
            .toInt() == 0)
        throw Error(u"Carteira de cobrança "_s + carteira + u" do banco "_s + banco +
                    u" não cadastrada."_s);
}

qint64 anterior(qint64 proximo)
{
    return proximo - 1;
}

} // namespace

SP_ERP_INCCE_BOLETOCOBRANCA_Result
SP_ERP_INCCE_BOLETOCOBRANCA(db::Database &db, const SP_ERP_INCCE_BOLETOCOBRANCA_Args &a)
{
    db::Transaction tx(db);
    bool numero = false;
    const qint64 nosso = a.PNOSSONUMERO.trimmed().toLongLong(&numero);
    if (!numero)
        throw Error(u"Nosso número \""_s + a.PNOSSONUMERO + u"\" inválido para o boleto."_s);
    const qint64 bolId = db::nextCounterValue(db, u"CB_BOLETOCOBRANCA"_s);
    static const char *const colunas[] = {
        "COD_EMP", "COD_FIL", "COD_BAN", "COD_CAR", "AGENCIA", "CONTACORRENTE", "SEUNUMERO",
        "DT_DESCONTO", "VLR_DESCONTO", "VLR_DECONTO_LIQ", "OCOREMESSA", "OCORETORNO",
        "DT_OCORRETORNO", "DT_EMISSAO", "DT_VENCTO", "VLR_BOLETO", "VLR_PAGO", "DT_CREDITO",
        "VLR_JUROSMORA", "COD_BANCOB", "AGENCIACOB", "TIPO_LIQUIDACAO", "ESPECIE", "ACEITE",
        "COD_INSTRUCAO1", "COD_INSTRUCAO2", "TEXTO_DEMONSTRATIVO", "TEXTO_INSTCAIXA",
        "INSTRUCAO_ENTREGA", "TIPO_EMISSAO", "PRAZO_PROTESTO", "ID_LIQEXTRATO", "ORIGEMTARIFA",
        "FLAG", "COD_CLI", "CLI_CPFCNPJ", "CLI_RAZAOSOCIAL", "CLI_ENDERECO", "CLI_BAIRRO",
        "CLI_CEP", "CLI_CIDADE", "CLI_UF", "VLR_MULTA", "VR_ORIG_BOL", "VR_CUSEMIBOL"};
    // In the order of the columns above.
    const QVariantList daRotina{
        a.PCOD_EMP, nuloSeAusente(a.PCOD_FIL), textoOuNulo(a.PCOD_BAN), textoOuNulo(a.PCOD_CAR),
        textoOuNulo(a.PAGENCIA), textoOuNulo(a.PCONTACORRENTE), textoOuNulo(a.PSEUNUMERO),
        nuloSeInvalida(a.PDT_DESCONTO), nuloSeAusente(a.PVLR_DESCONTO),
        nuloSeAusente(a.PVLR_DECONTO_LIQ), textoOuNulo(a.POCOREMESSA), textoOuNulo(a.POCORETORNO),
        nuloSeInvalida(a.PDT_OCORRETORNO), nuloSeInvalida(a.PDT_EMISSAO),
        nuloSeInvalida(a.PDT_VENCTO), nuloSeAusente(a.PVLR_BOLETO), nuloSeAusente(a.PVLR_PAGO),
        nuloSeInvalida(a.PDT_CREDITO), nuloSeAusente(a.PVLR_JUROSMORA), textoOuNulo(a.PCOD_BANCOB),
        textoOuNulo(a.PAGENCIACOB), textoOuNulo(a.PTIPO_LIQUIDACAO), textoOuNulo(a.PESPECIE),
        textoOuNulo(a.PACEITE), textoOuNulo(a.PCOD_INSTRUCAO1), textoOuNulo(a.PCOD_INSTRUCAO2),
        textoOuNulo(a.PTEXTO_DEMONSTRATIVO), textoOuNulo(a.PTEXTO_INSTCAIXA),
        textoOuNulo(a.PINSTRUCAO_ENTREGA), textoOuNulo(a.PTIPO_EMISSAO),
        nuloSeAusente(a.PPRAZO_PROTESTO), textoOuNulo(a.PID_LIQEXTRATO),
        textoOuNulo(a.PORIGEMTARIFA), textoOuNulo(a.PFLAG), nuloSeAusente(a.PCOD_CLI),
        textoOuNulo(a.PCLI_CPFCNPJ), textoOuNulo(a.PCLI_RAZAOSOCIAL), textoOuNulo(a.PCLI_ENDERECO),
        textoOuNulo(a.PCLI_BAIRRO), textoOuNulo(a.PCLI_CEP), textoOuNulo(a.PCLI_CIDADE),
        textoOuNulo(a.PCLI_UF), nuloSeAusente(a.PVLR_MULTA), nuloSeAusente(a.PVR_ORIG_BOL),
        nuloSeAusente(a.PVR_CUSEMIBOL)};
    QStringList nomes{u"NOSSONUMERO"_s, u"BOLID"_s};
    QVariantList valores{nosso, bolId};
    for (const char *coluna : colunas)
        nomes << QString::fromLatin1(coluna);
    valores << daRotina;
    QStringList marcas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        marcas << u"?"_s;
    db.exec(u"INSERT INTO CB_BOLETOCOBRANCA ("_s + nomes.join(u", "_s) + u") VALUES ("_s +
                marcas.join(u", "_s) + u")"_s,
            valores);
    tx.commit();
    SP_ERP_INCCE_BOLETOCOBRANCA_Result result;
    result.PBOLID = bolId;
    return result;
}

void SP_ERP_ATUALIZABOLETOCR(db::Database &db, const SP_ERP_ATUALIZABOLETOCR_Args &a)
{
    db::Transaction tx(db);
    db.exec(u"UPDATE CR_PARCELAS SET BOLID = ?, DT_VECTO = COALESCE(?, DT_VECTO),"
            " VR_CUSEMIBOL = ? WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
            " AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
            {a.PBOLID, nuloSeInvalida(a.BOLDTVECT), nuloSeAusente(a.PVR_CUSEMIBOL), a.PCOD_EMP,
             a.PCOD_FIL, a.PTITULO, a.PTIPO.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                                    : QVariant(a.PTIPO),
             a.PSERIE.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(a.PSERIE),
             a.PPARCELA});
    tx.commit();
}

qint64 AlocaNossoNumero(db::Database &db, int empresa, const QString &banco,
                        const QString &carteira)
{
    exigeCarteira(db, empresa, banco, carteira);
    return anterior(db::nextColumnCounterValue(db, u"CB_CARCOB"_s, u"NOSSONUMERO"_s,
                                               {u"COD_EMP"_s, u"COD_BAN"_s, u"COD_CAR"_s},
                                               {empresa, banco, carteira}));
}

qint64 AlocaSequenciaRemessa(db::Database &db, int empresa, const QString &banco,
                             const QString &carteira)
{
    exigeCarteira(db, empresa, banco, carteira);
    return anterior(db::nextColumnCounterValue(db, u"CB_CARCOB"_s, u"SEQ_REMESSA"_s,
                                               {u"COD_EMP"_s, u"COD_BAN"_s, u"COD_CAR"_s},
                                               {empresa, banco, carteira}));
}

qint64 AlocaNossoNumeroTradeMaster(db::Database &db, int empresa, const QString &carteira)
{
    if (db.scalar(u"SELECT COUNT(*) FROM CD_PARAM_TRADEMASTER WHERE COD_EMP = ?"
                  " AND CARTEIRA_COBRANCA_TRADEMASTER = ?"_s,
                  {empresa, carteira})
            .toInt() == 0)
        throw Error(u"Parâmetros TradeMaster da carteira "_s + carteira + u" não cadastrados."_s);
    return anterior(db::nextColumnCounterValue(
        db, u"CD_PARAM_TRADEMASTER"_s, u"NOSSONUMERO_TRADEMASTER"_s,
        {u"COD_EMP"_s, u"CARTEIRA_COBRANCA_TRADEMASTER"_s}, {empresa, carteira}));
}

void AtualizaNossoNumeroBoleto(db::Database &db, int empresa, qint64 bolId, qint64 nossoNumero)
{
    db.exec(u"UPDATE CB_BOLETOCOBRANCA SET NOSSONUMERO = ? WHERE COD_EMP = ? AND BOLID = ?"_s,
            {nossoNumero, empresa, bolId});
}

} // namespace tarvo::collection
