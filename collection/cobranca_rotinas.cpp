#include "collection/cobranca_rotinas.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"

#include <vector>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

struct Parametro {
    const char *nome;
    QMetaType::Type tipo;
    bool saida = false;
};

struct Assinatura {
    const char *nome;
    std::vector<Parametro> parametros;
};

constexpr QMetaType::Type I = QMetaType::Int;
constexpr QMetaType::Type T = QMetaType::QString;
constexpr QMetaType::Type D = QMetaType::Double;
constexpr QMetaType::Type H = QMetaType::QDateTime;

const std::vector<Assinatura> &assinaturas()
{
    static const std::vector<Assinatura> todas = {
        {"SP_ERP_CONSBOLETOSAEMITIRSINTETICOPORROMID", {{"@PROMID", I}, {"@PCOD_FIL", I}}},
        {"SP_ERP_CONSBOLETOSAEMITIRANALITICOPORROMID", {{"@PCOD_CLI", I}}},
        {"SP_ERP_CONSBOLETOSAEMITIRSINTETICOPORCODCLI",
         {{"@PCOD_CLI", I}, {"@PAGRUPAMENTO", I}, {"@PFILTRA_VENC", T}, {"@PDT_VENC_INI", H},
          {"@PDT_VENC_FIM", H}}},
        {"SP_ERP_CONSBOLETOSAEMITIRANALITICOPORCODCLI", {{"@PCOD_CLI", I}}},
        {"SP_ERP_CONSBOLETOSAEMITIRSINTETICO", {}},
        {"SP_ERP_CONSBOLETOSAEMITIRANALITICO", {{"@PCOD_CLI", I}}},
        {"SP_ERP_CONSBOLETOSAEMITIRPORTITULO",
         {{"@PCOD_EMP", I}, {"@PCOD_FIL", I}, {"@PTITULO", I}, {"@PPARCELA", I}, {"@PTIPO", T},
          {"@PSERIE", T}}},
        {"SP_ERP_INCCE_BOLETOCOBRANCA",
         {{"@PCOD_EMP", I},         {"@PCOD_FIL", I},          {"@PCOD_BAN", T},
          {"@PCOD_CAR", T},         {"@PAGENCIA", T},          {"@PCONTACORRENTE", T},
          {"@PNOSSONUMERO", T},     {"@PSEUNUMERO", T},        {"@PDT_DESCONTO", H},
          {"@PVLR_DESCONTO", D},    {"@PVLR_DECONTO_LIQ", D},  {"@POCOREMESSA", T},
          {"@POCORETORNO", T},      {"@PDT_OCORRETORNO", H},   {"@PDT_EMISSAO", H},
          {"@PDT_VENCTO", H},       {"@PVLR_BOLETO", D},       {"@PVLR_PAGO", D},
          {"@PDT_CREDITO", H},      {"@PVLR_JUROSMORA", D},    {"@PCOD_BANCOB", T},
          {"@PAGENCIACOB", T},      {"@PTIPO_LIQUIDACAO", T},  {"@PESPECIE", T},
          {"@PACEITE", T},          {"@PCOD_INSTRUCAO1", T},   {"@PCOD_INSTRUCAO2", T},
          {"@PTEXTO_DEMONSTRATIVO", T}, {"@PTEXTO_INSTCAIXA", T}, {"@PINSTRUCAO_ENTREGA", T},
          {"@PTIPO_EMISSAO", T},    {"@PPRAZO_PROTESTO", I},   {"@PID_LIQEXTRATO", T},
          {"@PORIGEMTARIFA", T},    {"@PFLAG", T},             {"@PCOD_CLI", I},
          {"@PCLI_CPFCNPJ", T},     {"@PCLI_RAZAOSOCIAL", T},  {"@PCLI_ENDERECO", T},
          {"@PCLI_BAIRRO", T},      {"@PCLI_CEP", T},          {"@PCLI_CIDADE", T},
          {"@PCLI_UF", T},          {"@PVLR_MULTA", D},        {"@PBOLID", I, true},
          {"@PVR_ORIG_BOL", D},     {"@PVR_CUSEMIBOL", D},     {"@PCLI_NUMERO", T},
          {"@PCLI_COMPLEMENTO", T}}},
        {"SP_ERP_ATUALIZABOLETOCR",
         {{"@PCOD_EMP", I}, {"@PTITULO", I}, {"@PPARCELA", I}, {"@PBOLID", I}, {"@PTIPO", T},
          {"@BOLDTVECT", H}, {"@PVR_CUSEMIBOL", D}, {"@PCOD_FIL", I}, {"@PSERIE", T}}},
        {"SP_ERP_CANCELARBOLETO",
         {{"@PNOSSONUMERO", T}, {"@PDATA_CANCEL", H}, {"@PUSUARIO_CANCEL", T},
          {"@PMOTIVO_CANCEL", T}}},
        {"SP_ERP_CONSBOLCANCELADO",
         {{"@PCOD_EMP", I}, {"@PCOD_FIL", I}, {"@PCOD_BAN", T}, {"@PCOD_CAR", T},
          {"@PDT_INICIO", H}, {"@PDT_FINAL", H}, {"@PTIPO", T}}},
        {"SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI", {{"@PCOD_CLI", I}}},
        {"SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID", {{"@PROMID", I}}},
        {"SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID", {{"@PNOSSONUMERO", T}}},
        {"SP_ERP_PREPARAGERARQREMESSA",
         {{"@pEMPRESA", I}, {"@pFILIAL", T}, {"@pBANCO", T}, {"@pCARTEIRA", T}}},
        {"SP_ERP_PARAMGERARQREMESSA",
         {{"@pEMPRESA", I}, {"@pFILIAL", I}, {"@pBANCO", T}, {"@pCARTEIRA", T}}},
        {"SP_ERP_CONSARQCOBREGISTRADA",
         {{"@pBANCO", T}, {"@pCARTEIRA", T}, {"@pEMPRESA", I}, {"@pFILIAL", I}, {"@pDAT_INI", H},
          {"@pDAT_FIM", H}}},
        {"SP_ERP_CANCOBREGISTRADA", {{"@BOLID", I}}},
        {"SP_ERP_CR_BOL_PESQ_DADOSNF",
         {{"@PCOD_EMP", I}, {"@PCOD_DIV", T}, {"@PCOD_BAN", T}, {"@PCOD_CAR", T},
          {"@PTITULO", I}, {"@PSERIE", T}, {"@PTIPO_PESQ", I}}},
        {"SP_ERP_OcorrenciaRegistro",
         {{"@NossoNumeroBanco", T}, {"@NossoNumeroSistema", T}, {"@Empresa", I},
          {"@Carteira", T}, {"@Banco", T}, {"@Ocorrencia", T}, {"@DataOcorrencia", H},
          {"@Encontrado", I, true}, {"@NovoModeloCap", T}, {"@MotivoRegistro", T}}},
        {"SP_ERP_OcorrenciaRetorno",
         {{"@NossoNumeroBanco", I}, {"@Empresa", I}, {"@Carteira", T}, {"@Banco", T},
          {"@Ocorrencia", T}, {"@DataOcorrencia", H}, {"@DataCredito", H}, {"@Agencia", T},
          {"@ValorDesconto", D}, {"@ValorJuros", D}, {"@ValorPago", D}, {"@Usuario", T},
          {"@FormaPagamento", I}, {"@Encontrado", I, true}, {"@BolId", I, true},
          {"@MotivoRetorno", T}, {"@ValorAbatimento", D}, {"@ValorDespesaCob", D}}},
        {"SP_ERP_CancelaOcoReg", {{"@NossoNumero", I}, {"@Empresa", I}}},
        {"SP_ERP_CONSLOTE_COB", {{"@PCOD_EMP", I}, {"@PLOTE", I}, {"@PLOTE_COB", I, true}}},
    };
    return todas;
}

db::Routine rotinaDe(const Assinatura &a)
{
    db::Routine r;
    r.name = QString::fromLatin1(a.nome);
    for (const Parametro &p : a.parametros)
        r.parameters.append({QString::fromLatin1(p.nome), p.tipo, p.saida});
    return r;
}

const Assinatura &assinatura(const char *nome)
{
    for (const Assinatura &a : assinaturas())
        if (qstrcmp(a.nome, nome) == 0)
            return a;
    throw Error(u"Rotina "_s + QString::fromLatin1(nome) + u" não declarada."_s);
}

QVariant texto(const db::RoutineContext &c, const char *nome)
{
    const QVariant v = c.param(QString::fromLatin1(nome));
    return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toString());
}

// One boleto row; BOLID, its identity, comes from the database's boleto counter.
void incluiBoleto(db::RoutineContext &c)
{
    db::Database &db = c.db();
    bool numero = false;
    const qint64 nosso = c.param(u"@PNOSSONUMERO"_s).toString().trimmed().toLongLong(&numero);
    if (!numero)
        throw Error(u"Nosso número \""_s + c.param(u"@PNOSSONUMERO"_s).toString() +
                    u"\" inválido para o boleto."_s);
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
    QStringList nomes{u"NOSSONUMERO"_s, u"BOLID"_s};
    QVariantList valores{nosso, bolId};
    for (const char *coluna : colunas) {
        nomes << QString::fromLatin1(coluna);
        valores << c.param(u"@P"_s + QString::fromLatin1(coluna));
    }
    QStringList marcas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        marcas << u"?"_s;
    db.exec(u"INSERT INTO CB_BOLETOCOBRANCA ("_s + nomes.join(u", "_s) + u") VALUES ("_s +
                marcas.join(u", "_s) + u")"_s,
            valores);
    c.setOutput(u"@PBOLID"_s, bolId);
}

// Links the instalment to its boleto: BOLID of CR_PARCELAS holds the boleto's nosso número.
void atualizaBoletoParcela(db::RoutineContext &c)
{
    c.db().exec(u"UPDATE CR_PARCELAS SET BOLID = ?, DT_VECTO = COALESCE(?, DT_VECTO),"
                " VR_CUSEMIBOL = ? WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ?"
                " AND TIPO = ? AND SERIE = ? AND PARCELA = ?"_s,
                {c.param(u"@PBOLID"_s), c.param(u"@BOLDTVECT"_s), c.param(u"@PVR_CUSEMIBOL"_s),
                 c.param(u"@PCOD_EMP"_s), c.param(u"@PCOD_FIL"_s), c.param(u"@PTITULO"_s),
                 texto(c, "@PTIPO"), texto(c, "@PSERIE"), c.param(u"@PPARCELA"_s)});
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

void registerCollectionRoutines()
{
    db::Routine inclui = rotinaDe(assinatura("SP_ERP_INCCE_BOLETOCOBRANCA"));
    inclui.body = incluiBoleto;
    db::registerRoutine(std::move(inclui));
    db::Routine atualiza = rotinaDe(assinatura("SP_ERP_ATUALIZABOLETOCR"));
    atualiza.body = atualizaBoletoParcela;
    db::registerRoutine(std::move(atualiza));

    for (const Assinatura &a : assinaturas()) {
        const QString nome = QString::fromLatin1(a.nome);
        if (db::findRoutine(nome))
            continue;
        db::Routine r = rotinaDe(a);
        r.body = [nome](db::RoutineContext &) {
            throw Error(u"Rotina "_s + nome + u" ainda não disponível."_s);
        };
        db::registerRoutine(std::move(r));
    }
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
