#include "receivables/tdm_crp.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QDate>

#include <vector>

namespace tarvo::receivables {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

struct Parameter {
    const char *name;
    QMetaType::Type type;
    bool output = false;
};

struct Signature {
    const char *component;
    const char *name;
    std::vector<Parameter> parameters;
};

constexpr QMetaType::Type I = QMetaType::Int;
constexpr QMetaType::Type T = QMetaType::QString;
constexpr QMetaType::Type D = QMetaType::Double;
constexpr QMetaType::Type H = QMetaType::QDateTime;

const std::vector<Parameter> impTitulo = {
    {"@PCODEMP", I}, {"@PTITULO", I}, {"@PTIPO", T}, {"@PPARCELA", I}, {"@PSERIE", T}};
const std::vector<Parameter> cancBxCr = {{"@PCOD_EMP", I}, {"@PLOTE", I}, {"@PID_CANC_BX", I}};
const std::vector<Parameter> parcelaExc = {{"@PCOD_EMP", I}, {"@PCOD_DIV", I}, {"@PTITULO", I},
                                           {"@PSEQ", I},     {"@PTIPO", T},    {"@PSERIE", T}};

// The procedures the module declares; names are as the database declares them.
const std::vector<Signature> &signatures()
{
    static const std::vector<Signature> all = {
        {"prc_AltParametroLoteCr", "SP_ERP_ALTPARAMETROLOTECR", {{"@PLOTECR", I, true}}},
        {"prc_BaixarTituloCR",
         "SP_ERP_BAIXARTITULOCR",
         {{"@PEMPCOD", I},
          {"@PTITNUM", I},
          {"@PTITTIP", T},
          {"@PPRCNUM", I},
          {"@PPRCDATPAG", H},
          {"@PPRCVLRJUR", D},
          {"@PPRCVLRDSC", D},
          {"@PPRCVLRPAG", D},
          {"@PFRMPAG", I},
          {"@PUSUARIO", T},
          {"@PTIPOLIQ", T},
          {"@PVR_SALDO", D},
          {"@PDT_VENCTO_TRANSP", H},
          {"@PPARC_TRANSP", I},
          {"@PFILIAL", I},
          {"@PSERIE", T}}},
        {"prc_IncCr_Recebto_Parcelas",
         "SP_ERP_INCCR_RECEBIMENTO_PARCELAS",
         {{"@PCOD_EMP", I},
          {"@PCOD_FIL", I},
          {"@PTITULO", I},
          {"@PTIPO", T},
          {"@PLOTE", I},
          {"@PROMID", I},
          {"@PROMORIG", T},
          {"@PPRCNUM", I},
          {"@PTIPOLIQ", T},
          {"@PVR_SALDO", D},
          {"@DT_VENCTO_TRANSP", H},
          {"@PARC_TRANSP", I},
          {"@PSERIE", T}}},
        {"prc_IncCr_Recebto_Pagto",
         "SP_ERP_INCCR_RECEBIMENTO_PAGTO",
         {{"@PLOTE", I},
          {"@PSEQ", I},
          {"@PCOD_FPG", I},
          {"@PVALOR_PAGO", D},
          {"@PDATA_PAGTO", H},
          {"@PDATA_MOVTO", H},
          {"@PUSUARIO", T},
          {"@PCMC7", T},
          {"@PCOD_BAN", I},
          {"@PAGENCIA", T},
          {"@PCONTA_CORRENTE", T},
          {"@PNUM_CHEQ", T},
          {"@PROMID", I},
          {"@PROMORIG", T},
          {"@PNOME_CHEQUE", T},
          {"@PCPF_CNPJ_CHEQUE", T}}},
        {"prc_IncRecebto_RomCarga",
         "SP_ERP_INCRECEBTO_ROMCARGA",
         {{"@PLOTE_LG", I}, {"@PLOTE_CR", I}, {"@PUSUARIO", T}, {"@PROMID", I}, {"@PDT_MOVTO", H}}},
        {"prc_IncRecebto_RomCob",
         "SP_ERP_INCRECEBTO_ROMCOB",
         {{"@PLOTE_CB", I}, {"@PLOTE_CR", I}, {"@PUSUARIO", T}, {"@PROMID", I}, {"@PDT_MOVTO", H}}},
        // Title types are 4 characters and series text everywhere, whatever the copies declared.
        {"adoprcCancBxCR",
         "SP_ERP_INSERE_BAIXA_CR_CANC",
         {{"@PCOD_EMP", I},
          {"@PCOD_DIV", I},
          {"@PCOD_TITULO", I},
          {"@PTITULO_SERIE", T},
          {"@PTITULO_TIPO", T},
          {"@PSEQ", I},
          {"@PUSUARIO", T},
          {"@PMOTIVO", T}}},
        {"adoprcCanc_ParcBxCR",
         "SP_ERP_INSERE_BAIXA_PARC_CR_CANC",
         {{"@PCOD_EMP", I},
          {"@PCOD_DIV", I},
          {"@PCOD_TITULO", I},
          {"@PTITULO_SERIE", T},
          {"@PTITULO_TIPO", T},
          {"@PSEQ", I},
          {"@PTITULO_PARCELA", I}}},
        {"adoprcRecebimentoParcelasCancBxCR", "SP_ERP_INSERE_CR_RECEBIMENTO_PARCELAS_CANC_BX",
         cancBxCr},
        {"adoprcRecebimentoPagtoCancBxCR", "SP_ERP_INSERE_CR_RECEBIMENTO_PAGTO_CANC_BX", cancBxCr},
        {"prc_ImpTitBaixado", "SP_ERP_IMPTITULOCRBAIXADO", impTitulo},
        {"prc_ImpTitBaixadoFpg", "SP_ERP_IMPTITULOCRBAIXADOFPG", impTitulo},
        {"adoprcAtualizaValoresST",
         "SP_ERP_ATUALIZA_VALORES_ST",
         {{"@PCOD_PED", I}, {"@PCOD_CLI", I}, {"@PCOD_FIL", I}}},
        {"adoprcAtualizaValoresFreteFixo",
         "PRC_ERP_ATUALIZA_VALORES_FRETE_FIXO",
         {{"@PCOD_EMP", I}, {"@PCOD_DIV", I}, {"@PCOD_PED", I}, {"@PVR_FRETE", D}}},
        {"prc_GETDESCONTOCONTRATUAL_CLIENTE",
         "SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE",
         {{"@PCOD_EMP", I},
          {"@PCOD_CLI", I},
          {"@PVALOR_BOLETO", D},
          {"@PVALOR_DESCONTO", D, true},
          {"@PPERC_DESCONTO", D, true},
          {"@PTIPO_INSTRUCAO_DESCONTO", T, true},
          {"@PTEXTO_INSTRUCAO", T, true}}},
        {"adoprcInsereTituloExcluido",
         "SP_ERP_INSERE_TITULO_EXC_CR",
         {{"@PCOD_EMP", I},
          {"@PCOD_DIV", I},
          {"@PTITULO", I},
          {"@PSEQ", I},
          {"@PTIPO", T},
          {"@PSERIE", T},
          {"@PUSUARIO", T},
          {"@PMOTIVO", T}}},
        {"adoprcInsereParcelaExcluida", "SP_ERP_INSERE_PARCELA_EXC_CR", parcelaExc},
        {"adoprcExcluiParcelaExcluida", "SP_ERP_EXCLUI_PARCELA_EXC_CR", parcelaExc},
        {"adoprcExcluiTituloExcluido", "SP_ERP_EXCLUI_TITULO_EXC_CR", {}},
        {"adoprcCurvaABCDevedores",
         "SP_ERP_CONS_CURVAABCMAIORESDEVEDORES",
         {{"@PCOD_EMP", I}, {"@PDT_BASE", H}, {"@PCOD_VEND", I}, {"@PCOD_FIL", I}}},
        // The credit bureau's searches (serasa_reciprocidade.h).
        {"adoprcSerasaTitRemNormal",
         "PRC_ERP_BUSCA_TITULOS_CR_REMNORMAL",
         {{"@PCOD_EMP", I}, {"@PCOD_DIV", I}, {"@PDT_INICIAL", H}, {"@PDT_FINAL", H}}},
        {"adoprcSerasaTitConciliacao",
         "PRC_ERP_BUSCA_TITULOS_CR_CONCILIA",
         {{"@PCOD_EMP", I},
          {"@PCOD_DIV", I},
          {"@PTITULO", I},
          {"@PSERIE", T},
          {"@PTIPO", T},
          {"@PPARCELA", I}}},
    };
    return all;
}

// The rows `select` (a text with one %1) gives over the dataset's own query, with its values:
// what a calculated field needs for every record, in one read per opening.
db::Dataset &overRows(db::Dataset &reader, db::Dataset &source, const QString &select)
{
    reader.Close();
    reader.setSql(select.arg(source.sql()));
    reader.setParams(source.params());
    for (const QString &name : source.paramNames())
        reader.ParamByName(name).SetValue(source.ParamByName(name).Value());
    reader.Open();
    return reader;
}

QPair<int, int> keyOf(db::Dataset &d, const char *company, const char *code)
{
    return {d.FieldByName(text(company)).AsInteger(), d.FieldByName(text(code)).AsInteger()};
}

} // namespace

Tdm_crp::Tdm_crp(db::Database &connection)
    : adodts_CRParametros(connection), tb_titulo(connection), tb_parcelas(connection),
      adodtsTitulos(connection), adodtsParcelas(connection), adoqrySelect(connection),
      adoqryInsertReceber(connection), db_(&connection)
{
    adodts_CRParametros.setName(QStringLiteral("adodts_CRParametros"));
    adodts_CRParametros.setSql(QStringLiteral("select * from cr_parametros"));

    tb_titulo.setName(QStringLiteral("tb_titulo"));
    // Each caller gives its own filter: opened as it stands, a whole table reads nothing.
    tb_titulo.setSql(QStringLiteral("select * from CR_TITULO WHERE COD_EMP = 0"));
    tb_titulo.addCalculatedText("NOME_CLI", 40);
    tb_titulo.BeforeOpen = [this](db::Dataset &) { nomesLidos_ = false; };
    tb_titulo.OnCalcFields = [this](db::Dataset &d) { tb_tituloCalcFields(d); };

    tb_parcelas.setName(QStringLiteral("tb_parcelas"));
    tb_parcelas.setSql(QStringLiteral("select * from CR_parcelas WHERE COD_EMP = 0"));
    tb_parcelas.setUpdateTable(QStringLiteral("CR_PARCELAS"));
    tb_parcelas.BeforeDelete = [this](db::Dataset &d) { tb_parcelasBeforeDelete(d); };

    adodtsTitulos.setName(QStringLiteral("adodtsTitulos"));
    adodtsTitulos.setSql(QStringLiteral(
        "SELECT TIT.*, CLI.NOME_FANTASIA AS NOME_CLI, DIV.RAZAO_SOCIAL, CPG.DESCRICAO AS DESC_CPG "
        "FROM CR_TITULO TIT LEFT JOIN TCLIENTES CLI ON (CLI.COD_EMP = TIT.COD_EMP AND "
        "CLI.COD_CLI = TIT.COD_CLI) LEFT JOIN TDIVISAO DIV ON (DIV.COD_EMP = TIT.COD_EMP AND "
        "DIV.COD_DIV = TIT.COD_DIV) LEFT JOIN TCPG CPG ON (CPG.COD_EMP = TIT.COD_EMP AND "
        "CPG.COD_PAGTO = TIT.COD_PAGTO) WHERE TIT.COD_EMP = 0"));
    adodtsTitulos.addCalculatedText("DESCR_SITUACAO", 40);
    adodtsTitulos.OnCalcFields = [this](db::Dataset &d) { adodtsTitulosCalcFields(d); };

    adodtsParcelas.setName(QStringLiteral("adodtsParcelas"));
    adodtsParcelas.setSql(QStringLiteral("SELECT * FROM CR_PARCELAS WHERE COD_EMP = 0"));
    adodtsParcelas.addCalculatedText("SEUNUMERO", 20);
    adodtsParcelas.BeforeOpen = [this](db::Dataset &) { seuNumerosLidos_ = false; };
    adodtsParcelas.OnCalcFields = [this](db::Dataset &d) { adodtsParcelasCalcFields(d); };

    adoqrySelect.setName(QStringLiteral("adoqrySelect"));
    adoqryInsertReceber.setName(QStringLiteral("adoqryInsertReceber"));
}

void Tdm_crp::DataModuleCreate()
{
    adodts_CRParametros.Close();
    adodts_CRParametros.Open();
}

QVariant Tdm_crp::Parametro(const char *column)
{
    if (!adodts_CRParametros.Active())
        adodts_CRParametros.Open();
    if (adodts_CRParametros.IsEmpty())
        return QVariant();
    return adodts_CRParametros.FieldByName(text(column)).Value();
}

QString Tdm_crp::msgTituloLiquidado()
{
    return QStringLiteral("Título já liquidado, exclusão não permitida !");
}

void Tdm_crp::tb_tituloCalcFields(db::Dataset &d)
{
    if (!nomesLidos_) {
        // Every customer of the opened titles at once, each by its own company.
        db::Dataset reader(*db_);
        overRows(reader, tb_titulo,
                 QStringLiteral("SELECT C.COD_EMP, C.COD_CLI, C.NOME_FANTASIA FROM TCLIENTES C "
                                "WHERE EXISTS (SELECT 1 FROM (%1) T WHERE T.COD_EMP = C.COD_EMP "
                                "AND T.COD_CLI = C.COD_CLI)"));
        nomesClientes_.clear();
        for (reader.First(); !reader.Eof(); reader.Next())
            nomesClientes_.insert(keyOf(reader, "COD_EMP", "COD_CLI"),
                                  reader.FieldByName(QStringLiteral("NOME_FANTASIA")).AsString());
        nomesLidos_ = true;
    }
    d.FieldByName(QStringLiteral("NOME_CLI"))
        .SetValue(nomesClientes_.value(keyOf(d, "COD_EMP", "COD_CLI")));
}

void Tdm_crp::tb_parcelasBeforeDelete(db::Dataset &d)
{
    // A refusal, not a box: the delete may run inside the caller's transaction.
    if (!d.FieldByName(QStringLiteral("DT_PAGTO")).IsNull())
        throw Error(msgTituloLiquidado());
}

void Tdm_crp::adodtsTitulosCalcFields(db::Dataset &d)
{
    const QString situacao = d.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed();
    QString descricao = QStringLiteral("INDEFINIDO");
    if (situacao == QLatin1String("A"))
        descricao = QStringLiteral("ABERTO");
    else if (situacao == QLatin1String("F"))
        descricao = QStringLiteral("LIQUIDADO");
    d.FieldByName(QStringLiteral("DESCR_SITUACAO")).SetValue(descricao);
}

void Tdm_crp::adodtsParcelasCalcFields(db::Dataset &d)
{
    if (d.FieldByName(QStringLiteral("BOLID")).AsInteger() <= 0)
        return;
    if (!seuNumerosLidos_) {
        db::Dataset reader(*db_);
        overRows(reader, adodtsParcelas,
                 QStringLiteral("SELECT B.COD_EMP, B.NOSSONUMERO, B.SEUNUMERO FROM "
                                "CB_BOLETOCOBRANCA B WHERE EXISTS (SELECT 1 FROM (%1) P WHERE "
                                "P.COD_EMP = B.COD_EMP AND P.BOLID = B.NOSSONUMERO)"));
        seuNumeros_.clear();
        for (reader.First(); !reader.Eof(); reader.Next())
            seuNumeros_.insert(keyOf(reader, "COD_EMP", "NOSSONUMERO"),
                               reader.FieldByName(QStringLiteral("SEUNUMERO")).AsString());
        seuNumerosLidos_ = true;
    }
    d.FieldByName(QStringLiteral("SEUNUMERO"))
        .SetValue(seuNumeros_.value(keyOf(d, "COD_EMP", "BOLID")));
}

QStringList Tdm_crp::Procedimentos()
{
    QStringList out;
    for (const Signature &s : signatures())
        out << text(s.component);
    return out;
}

QString Tdm_crp::NomeProcedimento(const QString &component)
{
    for (const Signature &s : signatures())
        if (component.compare(text(s.component), Qt::CaseInsensitive) == 0)
            return text(s.name);
    return QString();
}

QString MontaMensagemBoleto(const QString &templateText, const QString &amountText,
                            const QString &dueDateText)
{
    QString amount = amountText.trimmed();
    amount.remove(QLatin1Char(','));
    amount.replace(QLatin1Char('.'), QLatin1Char(','));

    const QString dueText = dueDateText.trimmed();
    const QDate due = QDate::fromString(dueText, QStringLiteral("MM/dd/yyyy"));
    const QString dueShown = due.isValid() ? due.toString(QStringLiteral("dd/MM/yyyy")) : dueText;

    QString message = templateText;
    message.replace(QStringLiteral("#VALOR"), amount);
    message.replace(QStringLiteral("#DATA"), dueShown);
    return message;
}

QString MontaMensagemBoleto(Tdm_crp &dm, const QString &amountText, const QString &dueDateText)
{
    return MontaMensagemBoleto(dm.Parametro("MSG_INST_CAIXA_DESC_TOTAL").toString(), amountText,
                               dueDateText);
}

} // namespace tarvo::receivables
