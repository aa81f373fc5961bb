/*
 * Fills the EFD work tables NF_C100, NF_C170, NF_C500 and NF_D100 from the period's documents,
 * items, bills and transport documents. A request is first checked for its branches, then
 * prepared, which finds whether there is movement and which work tables already hold rows, and
 * then run under branch locks in one transaction. The run clears the old rows, then writes
 * documents, then items, which are read from the documents just written, and for types 0 and 2
 * also bills and transports. Each step works inside savepoints, so a failure becomes a message in
 * the result while the rest is still committed; a cancellation ends the whole run.
 */
#include "taxbooks/efd_processing.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/named_lock.h"
#include "framework/db/statement_timeout.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"
#include "framework/db/transaction.h"
#include "taxbooks/efd_document_sources.h"
#include "taxbooks/efd_set_insert.h"
#include "taxbooks/efd_work_tables.h"

#include <QHash>

#include <memory>
#include <vector>

namespace tarvo::taxbooks {

namespace {

enum class Origem { Emitidas, Inutilizadas, Fornecedores, Clientes, Consumidor };

// Ties an origin, which decides the types and fixed columns, to the query that reads it. `erro` is
// the UTF-8 start of the message reported when the pass fails; the exception's text is added after
// it.
struct FonteDocumentos {
    Origem origem;
    FonteDocumentosEFD fonte;
    const char *rotina;
    const char *erro;
};

// The order here is the order in which the sources are looked at, counted and written, so it also
// decides which source reserves its NF_C100 identifiers first.
const FonteDocumentos kFontes[] = {
    {Origem::Emitidas, FonteDocumentosEFD::Emitidas, "SP_ERP_CONS_SAIDAS_SPED",
     "Erro ao processar NFs Emitidas para SPED! Msg Org: "},
    {Origem::Inutilizadas, FonteDocumentosEFD::Inutilizadas, "PRC_ERP_CONS_SAIDAS_INU_SPED",
     "Erro ao processar NFs Emitidas Inutilizadas para SPED! Msg Org: "},
    {Origem::Fornecedores, FonteDocumentosEFD::Fornecedores, "SP_ERP_CONS_ENTRADAS_SPED",
     "Erro ao processar NFs de Entrada (Notas Fiscais de Fornecedor) para SPED! Msg Org: "},
    {Origem::Clientes, FonteDocumentosEFD::Clientes, "PRC_ERP_CONS_ENTRADAS_CLI_SPED",
     "Erro ao processar NFs de Entrada (Notas Fiscais de Cliente) para SPED! Msg Org: "},
    {Origem::Consumidor, FonteDocumentosEFD::Consumidor, "SP_ERP_CONS_ECF_SPED",
     "Erro ao processar ECF para SPED! Msg Org: "},
};

// Type 0 opens all five sources, type 1 the company's own and its voided numbers, type 2 those
// plus supplier and customer entries, and type 3 consumer documents alone.
bool abreParaTipo(Origem origem, int tipo)
{
    switch (origem) {
    case Origem::Emitidas:
    case Origem::Inutilizadas:
        return tipo == 0 || tipo == 1 || tipo == 2;
    case Origem::Fornecedores:
    case Origem::Clientes:
        return tipo == 0 || tipo == 2;
    case Origem::Consumidor:
        return tipo == 0 || tipo == 3;
    }
    // The switch has no default label, so a compiler that checks enum switches can point out a new
    // origin that was given no case.
    return false;
}

// Both the preparation and the run ask this, so the flags that drive the cleaning of NF_C500 and
// NF_D100 and the steps that refill them follow the same types.
bool temContasETransportes(int tipo)
{
    return tipo == 0 || tipo == 2;
}

// The period's bills or transport documents of the request's branches.
db::RowSet abre(db::Database &db,
                db::RowSet (*rotina)(db::Database &, int, const QString &, const QDate &,
                                     const QDate &),
                const PedidoProcessamentoEFD &p)
{
    return rotina(db, p.empresa, ListaFiliaisEFD(p.filiais), p.inicio, p.fim);
}

// The branch list goes through the same text form the row set routines receive, then is parsed
// into a list for the queries that bind their values.
PeriodoRotinaEFD periodoDe(const PedidoProcessamentoEFD &p)
{
    PeriodoRotinaEFD periodo;
    periodo.empresa = p.empresa;
    periodo.filiais = db::parseListParameter(ListaFiliaisEFD(p.filiais), db::ListKind::Integers);
    periodo.inicio = p.inicio;
    periodo.fim = p.fim;
    return periodo;
}

// Keeps a null as null; plain toString() would turn it into an empty text, which is a different
// value once written.
QVariant comoTexto(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

// A bill's row of NF_C500 from its source row: each column from the same-named one (the
// account columns from COD_CTCONT_PIS and COD_CTCONT_COFINS); a column the source does not
// have fails the row. The processing's own values are the caller's.
SP_ERP_INSERT_NFC500_Args contaDaLinha(const db::RowSet &linhas, qsizetype r)
{
    // The company, branch, identifier and COD_MUN_DEST stay unset here; passoContas must fill them
    // before the insert.
    SP_ERP_INSERT_NFC500_Args a;
    a.PCOD_PART = linhas.value(r, QStringLiteral("COD_PART"));
    a.PCOD_MOD = linhas.value(r, QStringLiteral("COD_MOD"));
    a.PCOD_SIT = linhas.value(r, QStringLiteral("COD_SIT"));
    a.PSER = linhas.value(r, QStringLiteral("SER"));
    a.PNUM_DOC = linhas.value(r, QStringLiteral("NUM_DOC"));
    a.PDT_DOC = linhas.value(r, QStringLiteral("DT_DOC"));
    a.PDT_ENT = linhas.value(r, QStringLiteral("DT_ENT"));
    a.PNAT_BC_CRED = linhas.value(r, QStringLiteral("NAT_BC_CRED"));
    a.PVL_DOC = linhas.value(r, QStringLiteral("VL_DOC"));
    a.PVL_ICMS = linhas.value(r, QStringLiteral("VL_ICMS"));
    a.PVL_PIS = linhas.value(r, QStringLiteral("VL_PIS"));
    a.PCST_PIS = linhas.value(r, QStringLiteral("CST_PIS"));
    a.PALIQ_PIS = linhas.value(r, QStringLiteral("ALIQ_PIS"));
    a.PVL_COFINS = linhas.value(r, QStringLiteral("VL_COFINS"));
    a.PCST_COFINS = linhas.value(r, QStringLiteral("CST_COFINS"));
    a.PALIQ_COFINS = linhas.value(r, QStringLiteral("ALIQ_COFINS"));
    a.PTAB_RELACAO = linhas.value(r, QStringLiteral("TAB_RELACAO"));
    a.PID_RELACAO = linhas.value(r, QStringLiteral("ID_RELACAO"));
    a.PCOD_CTCONT_PIS = linhas.value(r, QStringLiteral("COD_CTCONT_PIS"));
    a.PCOD_CTCONT_COFINS = linhas.value(r, QStringLiteral("COD_CTCONT_COFINS"));
    a.PCST_ICMS = linhas.value(r, QStringLiteral("CST_ICMS"));
    a.PIND_EMIT = linhas.value(r, QStringLiteral("IND_EMIT"));
    a.PVL_BC_ICMS = linhas.value(r, QStringLiteral("VL_BC_ICMS"));
    a.PVL_BC_ICMS_ST = linhas.value(r, QStringLiteral("VL_BC_ICMS_ST"));
    a.PVL_ICMS_ST = linhas.value(r, QStringLiteral("VL_ICMS_ST"));
    a.PVL_DESC = linhas.value(r, QStringLiteral("VL_DESC"));
    a.PCFOP = linhas.value(r, QStringLiteral("CFOP"));
    a.PALIQ_ICMS = linhas.value(r, QStringLiteral("ALIQ_ICMS"));
    a.PIND_DEST = linhas.value(r, QStringLiteral("IND_DEST"));
    a.PCOD_CTA = linhas.value(r, QStringLiteral("COD_CTA"));
    a.PCHAVE_FISCAL_ELETRONICA = linhas.value(r, QStringLiteral("CHAVE_FISCAL_ELETRONICA"));
    return a;
}

// A transport document's row of NF_D100 from its source row, as contaDaLinha.
PRC_ERP_INSERT_NFD100_Args transporteDaLinha(const db::RowSet &linhas, qsizetype r)
{
    // passoTransportes still has to set the company, branch, identifier and DATA_A_P, and the
    // three columns it converts to text: IND_FRT, COD_MUN_ORIG and COD_MUN_DEST.
    PRC_ERP_INSERT_NFD100_Args a;
    a.PIND_OPER = linhas.value(r, QStringLiteral("IND_OPER"));
    a.PIND_EMIT = linhas.value(r, QStringLiteral("IND_EMIT"));
    a.PCOD_PART = linhas.value(r, QStringLiteral("COD_PART"));
    a.PCOD_MOD = linhas.value(r, QStringLiteral("COD_MOD"));
    a.PCOD_SIT = linhas.value(r, QStringLiteral("COD_SIT"));
    a.PSER = linhas.value(r, QStringLiteral("SER"));
    a.PNUM_DOC = linhas.value(r, QStringLiteral("NUM_DOC"));
    a.PCHV_CTE = linhas.value(r, QStringLiteral("CHV_CTE"));
    a.PDT_DOC = linhas.value(r, QStringLiteral("DT_DOC"));
    a.PTP_CTE = linhas.value(r, QStringLiteral("TP_CTE"));
    a.PVL_DOC = linhas.value(r, QStringLiteral("VL_DOC"));
    a.PVL_DESC = linhas.value(r, QStringLiteral("VL_DESC"));
    a.PVL_SERV = linhas.value(r, QStringLiteral("VL_SERV"));
    a.PCST_ICMS = linhas.value(r, QStringLiteral("CST_ICMS"));
    a.PCFOP = linhas.value(r, QStringLiteral("CFOP"));
    a.PVL_BC_ICMS = linhas.value(r, QStringLiteral("VL_BC_ICMS"));
    a.PALIQ_ICMS = linhas.value(r, QStringLiteral("ALIQ_ICMS"));
    a.PVL_ICMS = linhas.value(r, QStringLiteral("VL_ICMS"));
    a.PVL_NT = linhas.value(r, QStringLiteral("VL_NT"));
    a.PCOD_CTA = linhas.value(r, QStringLiteral("COD_CTA"));
    a.CHV_CTE_REF = linhas.value(r, QStringLiteral("CHV_CTE_REF"));
    a.PIND_NAT_FRT = linhas.value(r, QStringLiteral("IND_NAT_FRT"));
    a.PCST_PIS = linhas.value(r, QStringLiteral("CST_PIS"));
    a.PALIQ_PIS = linhas.value(r, QStringLiteral("ALIQ_PIS"));
    a.PVL_PIS = linhas.value(r, QStringLiteral("VL_PIS"));
    a.PCST_COFINS = linhas.value(r, QStringLiteral("CST_COFINS"));
    a.PALIQ_COFINS = linhas.value(r, QStringLiteral("ALIQ_COFINS"));
    a.PVL_COFINS = linhas.value(r, QStringLiteral("VL_COFINS"));
    a.PNAT_BC_CRED = linhas.value(r, QStringLiteral("NAT_BC_CRED"));
    a.PVR_OUTRAS = linhas.value(r, QStringLiteral("VR_OUTRAS"));
    a.PVR_ISENTAS = linhas.value(r, QStringLiteral("VR_ISENTAS"));
    return a;
}

// MAX over an empty table is NULL, which toLongLong() reads as 0, so numbering can start there
// too. The names are placed into the SQL as text, so pass only fixed table and column names.
qint64 maiorChave(db::Database &db, const char *tabela, const char *chave)
{
    return db
        .scalar(QStringLiteral("SELECT MAX(%1) FROM %2")
                    .arg(QLatin1String(chave), QLatin1String(tabela)))
        .toLongLong();
}

// The first of `quantas` identifiers of the table, above every key it holds: a counter locked
// in the run's transaction, so two workstations never take the same.
qint64 reservaIdentificadores(db::Database &db, const char *tabela, const char *chave,
                              qsizetype quantas)
{
    // The highest stored key goes along as a floor for the counter. With 500 as both the highest
    // key and the counter's value, a request for 3 identifiers returns 501 and takes 501 to 503.
    return db::nextCounterValues(db, QLatin1String(tabela), QString(), quantas,
                                 maiorChave(db, tabela, chave));
}

// What the processing needs to know of a branch. A `tipoDataFiscal` other than 0 makes the
// company's own documents take the exit date. The defaults also serve as the answer for a code
// that is not in the map.
struct Filial {
    bool virtualFilial = false;
    bool matriz = false;
    int tipoDataFiscal = 0;
};

// Every branch of the company, read once: TDIVISAO holds a few rows per company.
QHash<int, Filial> filiaisDaEmpresa(db::Database &db, int empresa)
{
    QHash<int, Filial> filiais;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, VIRTUAL, MATRIZ, TIPO_DATAFISCAL"
                                         " FROM TDIVISAO WHERE COD_EMP = ?"),
                          {empresa});
    // A mark counts only when its trimmed text is exactly "S"; a null or any other text reads as
    // false, and a null TIPO_DATAFISCAL reads as 0.
    while (q.next())
        filiais.insert(q.value(0).toInt(),
                       {q.value(1).toString().trimmed() == QLatin1String("S"),
                        q.value(2).toString().trimmed() == QLatin1String("S"), q.value(3).toInt()});
    return filiais;
}

// With several head offices the lowest code takes the virtual branches' documents; 0 for none.
int matrizDe(const QHash<int, Filial> &filiais)
{
    // QHash has no fixed iteration order, so the codes are compared rather than the first match
    // taken: head offices 7 and 3 give 3 in whichever order they come. 0 also means "none found
    // yet" inside the loop.
    int matriz = 0;
    for (auto it = filiais.cbegin(); it != filiais.cend(); ++it)
        if (it->matriz && (matriz == 0 || it.key() < matriz))
            matriz = it.key();
    return matriz;
}

// One run over one request. It keeps references to the connection, the request and the job
// control, so all three must outlive it. The caller must keep the order limpa, passoDocumentos,
// passoItens, since cleaning after a step would remove its rows and the items are looked up
// through the documents in NF_C100.
class Execucao {
public:
    // `matriz_` is computed from `filiais_`, which works because members are initialised in the
    // order they are declared; keep `filiais_` declared first.
    Execucao(db::Database &db, const PedidoProcessamentoEFD &p, jobs::JobControl &c)
        : db_(db), p_(p), controle_(c), filiais_(filiaisDaEmpresa(db, p.empresa)),
          matriz_(matrizDe(filiais_))
    {
    }

    void limpa(const PreparacaoEFD &preparacao);
    void passoDocumentos();
    void passoItens();
    void passoContas();
    void passoTransportes();
    // Messages of the failed passes in the order they happened. They live in memory, so undoing a
    // savepoint does not lose them.
    QStringList erros;

private:
    template <class Work> void emSavepoint(const QString &erro, Work &&work);
    void passaFonte(const FonteDocumentos &fonte, const ConsultaFonteEFD &consulta,
                    qint64 quantas);
    ColunasFixas fixasDocumento(const FonteDocumentos &fonte, qint64 primeiro) const;
    PeriodoRotinaEFD periodo() const;

    db::Database &db_;
    const PedidoProcessamentoEFD &p_;
    jobs::JobControl &controle_;
    QHash<int, Filial> filiais_;
    int matriz_;
};

// A pass or step that fails keeps none of its rows and is reported; the run goes on.
template <class Work> void Execucao::emSavepoint(const QString &erro, Work &&work)
{
    try {
        db::Savepoint savepoint(db_);
        work();
        savepoint.release();
    } catch (const jobs::JobCancelled &) {
        // Cancellation must leave this function, and this handler must stay ahead of the general
        // one, or a cancelled run could be recorded as a mere error and go on to commit.
        throw;
    } catch (const std::exception &e) {
        erros << erro + errorMessage(e);
    }
}

// Removes what an earlier run left for the same branches and period, so that a second run replaces
// rows instead of adding to them. Only NF_C100 is narrowed by type. No savepoint surrounds it: if
// the cleaning fails, the run ends before writing anything over rows that are still there.
void Execucao::limpa(const PreparacaoEFD &preparacao)
{
    const QString filiais = ListaFiliaisEFD(p_.filiais);
    if (preparacao.temC100)
        SP_ERP_LIMPEZA_NFC100(db_, {.PCOD_EMP = p_.empresa,
                                    .PCOD_DIV = filiais,
                                    .PDT_INI = p_.inicio,
                                    .PDT_FIM = p_.fim,
                                    .PTIPO = p_.tipo});
    if (preparacao.temC500)
        SP_ERP_LIMPEZA_NFC500(db_, p_.empresa, filiais, p_.inicio, p_.fim);
    if (preparacao.temD100)
        PRC_ERP_LIMPEZA_NFD100(db_, p_.empresa, filiais, p_.inicio, p_.fim);
}

PeriodoRotinaEFD Execucao::periodo() const
{
    return periodoDe(p_);
}

// The values the processing sets on each document of a source, over the source's own columns.
ColunasFixas Execucao::fixasDocumento(const FonteDocumentos &fonte, qint64 primeiro) const
{
    // Virtual branches' documents belong to the head office.
    ExpressaoFixa div{QStringLiteral("S.COD_DIV"), {}};
    // These lists cover every branch of the company, not only the requested ones; the source's own
    // filter decides which documents arrive.
    QVariantList virtuais;
    QVariantList comDataSaida; // branches whose own documents take the exit date
    for (auto it = filiais_.cbegin(); it != filiais_.cend(); ++it) {
        if (it->virtualFilial)
            virtuais << it.key();
        if (it->tipoDataFiscal != 0)
            comDataSaida << it.key();
    }
    // The CASE is built only when there is a virtual branch, so that IN never gets an empty list.
    // Values are bound in the order of their marks: with virtual branches 5 and 8 and head office
    // 1 they are 5, 8, 1, and a document of branch 8 is written under 1.
    if (!virtuais.isEmpty())
        div = {QStringLiteral("CASE WHEN S.COD_DIV IN %1 THEN CAST(? AS INTEGER) ELSE S.COD_DIV END")
                   .arg(marcas(virtuais.size())),
               virtuais + QVariantList{matriz_}};
    const bool propria = fonte.origem == Origem::Emitidas || fonte.origem == Origem::Inutilizadas;
    ExpressaoFixa dtDoc{QStringLiteral("S.DT_DOC"), {}};
    // The test uses the branch after the virtual one was replaced, so the head office's date
    // setting governs a virtual branch's documents. Because `div` may carry marks of its own and
    // stands first in the text, its values go first: virtual branch 5, head office 1 and exit date
    // for 1 bind as 5, 1, 1.
    if (propria && !comDataSaida.isEmpty())
        dtDoc = {QStringLiteral("CASE WHEN %1 IN %2 THEN S.DT_E_S ELSE S.DT_DOC END")
                     .arg(div.expressao, marcas(comDataSaida.size())),
                 div.valores + comDataSaida};
    // Each entry is the SQL expression for a target column, with S as the source's row. ID_C100
    // adds the row's order to `primeiro - 1`, so with 501 reserved first, the row whose ORDEM_EFD
    // is 1 gets 501 and the next gets 502.
    ColunasFixas f{
        {QStringLiteral("COD_EMP"), {QStringLiteral("CAST(? AS INTEGER)"), {p_.empresa}}},
        {QStringLiteral("COD_DIV"), div},
        {QStringLiteral("ID_C100"),
         {QStringLiteral("CAST(? AS BIGINT) + S.ORDEM_EFD"), {primeiro - 1}}},
        {QStringLiteral("DT_DOC"), dtDoc},
        {QStringLiteral("DT_TRIB"),
         {QStringLiteral("CASE WHEN S.TAB_RELACAO = 'NF_LANC' THEN S.DT_DOC ELSE S.DT_E_S END"),
          {}}},
        {QStringLiteral("IND_PGTO"), {QStringLiteral("CAST(S.IND_PGTO AS VARCHAR(1))"), {}}},
        {QStringLiteral("CRT_PART"), {QStringLiteral("S.CRT_EMIT"), {}}}};
    // Gives the named columns a literal NULL, in place of a source column or of an expression set
    // earlier.
    const auto nulos = [&f](std::initializer_list<const char *> nomes) {
        for (const char *n : nomes)
            f.insert(QString::fromLatin1(n), {QStringLiteral("NULL"), {}});
    };
    if (fonte.origem != Origem::Emitidas)
        nulos({"VLR_INCENTIVO_FISCAL", "VL_FCP", "VL_ICMS_UF_DEST", "VL_ICMS_UF_REMET"});
    if (fonte.origem != Origem::Consumidor)
        nulos({"CNPJ_CPF", "NR_SAT", "CHV_CFE", "COD_CAIXA"});
    // Replaces the entry made above, so CRT_PART carries S.CRT_EMIT for supplier entries alone.
    if (fonte.origem != Origem::Fornecedores)
        nulos({"CRT_PART"});
    return f;
}

// The source's documents in one statement, numbered from the identifiers reserved for them.
void Execucao::passaFonte(const FonteDocumentos &fonte, const ConsultaFonteEFD &consulta,
                          qint64 quantas)
{
    emSavepoint(QString::fromUtf8(fonte.erro), [&] {
        // An empty source leaves before the counter is touched, so it neither takes identifiers
        // nor runs an insert.
        if (quantas == 0)
            return;
        // The insert is a single statement, so this is where a cancellation is noticed between one
        // source and the next.
        controle_.checkCancel();
        const qint64 primeiro = reservaIdentificadores(db_, "NF_C100", "ID_C100", quantas);
        InsereConjunto(db_, QStringLiteral("NF_C100"), colunasNFC100(),
                       fixasDocumento(fonte, primeiro), {}, consulta);
        controle_.advance(int(quantas));
    });
}

void Execucao::passoDocumentos()
{
    // Counts every open source before writing any, for two reasons: the progress bar needs the
    // total, and each pass must know how many identifiers to reserve.
    controle_.setStatus(QStringLiteral("1/4 Processando NFs"));
    const PeriodoRotinaEFD periodo = this->periodo();
    std::vector<std::tuple<const FonteDocumentos *, ConsultaFonteEFD, qint64>> abertas;
    qint64 total = 0;
    try {
        for (const FonteDocumentos &f : kFontes)
            if (abreParaTipo(f.origem, p_.tipo)) {
                ConsultaFonteEFD c = ConsultaDocumentosEFD(db_, f.fonte, periodo,
                                                           QString::number(p_.tipo));
                // The count has a savepoint of its own, and its failure reaches the handler below.
                // That one failure ends the document step with nothing written from any source,
                // though the later steps still run.
                const qint64 quantas = db::emSavepoint(db_, [&] { return ContaConjunto(db_, c); });
                // The pointer stays good because it refers to an element of the constant table,
                // not to a copy; the query is moved only after it has been counted.
                abertas.emplace_back(&f, std::move(c), quantas);
                total += quantas;
            }
    } catch (const std::exception &e) {
        erros << QStringLiteral("Erro ao processar NFs para SPED! Msg Org: ") + errorMessage(e);
        return;
    }
    controle_.setMaximum(int(total));
    for (const auto &[fonte, consulta, quantas] : abertas)
        passaFonte(*fonte, consulta, quantas);
}

// Every item of the period's documents in one statement, numbered by document and item.
void Execucao::passoItens()
{
    // Reads NF_C100 for the documents to take items from, so it has to follow passoDocumentos. If
    // some source failed there, the documents of the others still get their items.
    controle_.setStatus(QStringLiteral("2/4 Processando Itens"));
    emSavepoint(QStringLiteral("Erro ao processar Itens NFs Saídas! Msg Org: "), [&] {
        // One setting of the company, written to every item's IND_APUR; with no row or a null
        // value the column stays null.
        const QVariant indApur =
            db_.scalar(QStringLiteral("SELECT IND_APUR_IPI FROM NF_PARAM_EFDPISCOFINS"
                                      " WHERE COD_EMP = ?"),
                       {p_.empresa});
        ConsultaFonteEFD itens = ConsultaItensEFD(db_, periodo(), p_.tipo);
        // All items go in with one statement, so the step counts as a single unit of progress, and
        // cancellation is checked just before it rather than per item.
        controle_.setMaximum(1);
        controle_.checkCancel();
        if (TemConjunto(db_, itens)) {
            // The identifiers start above the counter, held by the run's transaction; it moves
            // on by the items written, so the items are not counted by a pass of their own.
            const qint64 acima = maiorChave(db_, "NF_C170", "ID_C170");
            // Asking for 0 values takes hold of the counter and tells where numbering starts
            // without moving it. The real amount is known only after the insert.
            const qint64 primeiro =
                db::nextCounterValues(db_, QStringLiteral("NF_C170"), QString(), 0, acima);
            // the item's number within its document, from 1
            itens.colunas += QStringLiteral(", ROW_NUMBER() OVER (PARTITION BY DOC_ID_C100"
                                            " ORDER BY NUM_ITEM) AS NUM_ITEM_EFD");
            // NUM_ITEM takes the number computed above rather than the source's own, so gaps
            // close: items 2, 5 and 9 of a document become 1, 2 and 3. Branch and ID_C100 come
            // from the document's row, which keeps an item under the same branch as its document,
            // the head office included.
            const ColunasFixas fixas{
                {QStringLiteral("COD_DIV"), {QStringLiteral("S.DOC_COD_DIV"), {}}},
                {QStringLiteral("ID_C170"),
                 {QStringLiteral("CAST(? AS BIGINT) + S.ORDEM_EFD"), {primeiro - 1}}},
                {QStringLiteral("ID_C100"), {QStringLiteral("S.DOC_ID_C100"), {}}},
                {QStringLiteral("NUM_ITEM"), {QStringLiteral("S.NUM_ITEM_EFD"), {}}},
                {QStringLiteral("IND_APUR"),
                 {QStringLiteral("CAST(? AS VARCHAR(1))"),
                  {indApur.isNull() ? QVariant() : QVariant(indApur.toString())}}}};
            // Target column on the left, source column on the right, for the columns whose names
            // differ between NF_C170 and the item query.
            const QHash<QString, QString> colunaDe{
                {QStringLiteral("ALIQ_ICMS"), QStringLiteral("ICMS")},
                {QStringLiteral("VL_DESPACESS"), QStringLiteral("VR_DESPACESS")},
                {QStringLiteral("VL_FRETE"), QStringLiteral("VR_FRETE")},
                {QStringLiteral("VL_SEGURO"), QStringLiteral("VR_SEGURO")},
                {QStringLiteral("VR_FCP"), QStringLiteral("VL_FCP")},
                {QStringLiteral("VR_FCP_ST"), QStringLiteral("VL_FCP_ST")}};
            const qint64 escritos = InsereConjunto(db_, QStringLiteral("NF_C170"), colunasNFC170(),
                                                   fixas, colunaDe, itens);
            // Moves the counter past the rows written: from 1001 with 250 items, keys 1001 to 1250
            // are used and the next run starts at 1251. `acima` is deliberately the maximum from
            // before the insert; read again here it would already include the new rows.
            db::nextCounterValues(db_, QStringLiteral("NF_C170"), QString(), escritos, acima);
        }
        controle_.advance();
    });
}

// Bills are read whole and inserted one by one inside a single savepoint, so an error on any bill
// drops all of them, leaves one message and lets the transport step go on.
void Execucao::passoContas()
{
    controle_.setStatus(QStringLiteral("3/4 Processando NFs Energia Elétrica"));
    emSavepoint(QStringLiteral("Erro ao processar NFs de Energia SPED! Msg Org: "), [&] {
        const db::RowSet contas = abre(db_, &SP_ERP_PROCESSA_REGC500, p_);
        controle_.setMaximum(int(contas.size()));
        if (contas.isEmpty())
            return;
        // The row count is known, so the whole block is reserved at once and row r takes `primeiro
        // + r`, without gaps.
        const qint64 primeiro = reservaIdentificadores(db_, "NF_C500", "ID_C500", contas.size());
        for (qsizetype r = 0; r < contas.size(); ++r) {
            controle_.checkCancel();
            // A virtual branch's bills keep its own branch.
            SP_ERP_INSERT_NFC500_Args conta = contaDaLinha(contas, r);
            conta.PCOD_EMP = p_.empresa;
            conta.PCOD_DIV = contas.value(r, QStringLiteral("COD_DIV"));
            conta.PID_C500 = primeiro + r;
            conta.PCOD_MUN_DEST = comoTexto(contas.value(r, QStringLiteral("COD_MUN_DEST")));
            SP_ERP_INSERT_NFC500(db_, conta);
            controle_.advance();
        }
    });
}

// Works as passoContas does, with one savepoint for all the transport documents and one reserved
// block of identifiers.
void Execucao::passoTransportes()
{
    controle_.setStatus(QStringLiteral("4/4 Processando Conhecimento de Transporte"));
    emSavepoint(
        QStringLiteral("Erro ao processar Conhecimento de Transporte SPED! Msg Org: "), [&] {
            const db::RowSet docs = abre(db_, &PRC_ERP_PROCESSA_REGD100, p_);
            controle_.setMaximum(int(docs.size()));
            if (docs.isEmpty())
                return;
            const qint64 primeiro = reservaIdentificadores(db_, "NF_D100", "ID_D100", docs.size());
            for (qsizetype r = 0; r < docs.size(); ++r) {
                controle_.checkCancel();
                // Turns a column of the current row to text and keeps null as null; it captures r
                // by reference, so it is valid only inside this turn of the loop.
                const auto texto = [&](const char *c) {
                    return comoTexto(docs.value(r, QString::fromLatin1(c)));
                };
                PRC_ERP_INSERT_NFD100_Args doc = transporteDaLinha(docs, r);
                doc.PCOD_EMP = p_.empresa;
                doc.PCOD_DIV = docs.value(r, QStringLiteral("COD_DIV"));
                doc.PID_D100 = primeiro + r;
                doc.PDT_A_P = docs.value(r, QStringLiteral("DATA_A_P"));
                doc.PIND_FRT = texto("IND_FRT");
                doc.PCOD_MUN_ORIG = texto("COD_MUN_ORIG");
                doc.PCOD_MUN_DEST = texto("COD_MUN_DEST");
                PRC_ERP_INSERT_NFD100(db_, doc);
                controle_.advance();
            }
        });
}

// The branches a run works on: with a virtual branch its head office joins them, since the
// virtual branch's documents are written, read back and cleaned under the head office's code.
PedidoProcessamentoEFD comMatriz(db::Database &db, PedidoProcessamentoEFD pedido)
{
    // Works on its own copy, so the caller's request stays as chosen. With 5 virtual and 1 the
    // head office, a request for 5 becomes 5 and 1; a request that already names 1 is left alone,
    // so no branch is listed, or locked, twice.
    const QHash<int, Filial> filiais = filiaisDaEmpresa(db, pedido.empresa);
    const int matriz = matrizDe(filiais);
    bool algumaVirtual = false;
    for (int f : pedido.filiais)
        algumaVirtual = algumaVirtual || filiais.value(f).virtualFilial;
    if (algumaVirtual && matriz != 0 && !pedido.filiais.contains(matriz))
        pedido.filiais.append(matriz);
    return pedido;
}

// The name carries company and branch, as in "PROCESSAMENTO_EFD/1/3", so runs for different
// branches do not hold each other up.
QString nomeTrava(int empresa, int filial)
{
    return QStringLiteral("PROCESSAMENTO_EFD/%1/%2").arg(empresa).arg(filial);
}

} // namespace

// An empty list gives "()", which selects no branch and is not a usable IN list; RecusaFiliaisEFD
// turns such a request away first.
QString ListaFiliaisEFD(const QList<int> &filiais)
{
    QStringList codigos;
    for (int f : filiais)
        codigos << QString::number(f);
    return QStringLiteral("(") + codigos.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Returns the message to show, or an empty text when the selection may be processed. It judges the
// branches as chosen, before the head office is joined to them. Codes the company does not have
// are skipped and count as neither real nor virtual.
QString RecusaFiliaisEFD(db::Database &db, const PedidoProcessamentoEFD &pedido)
{
    if (pedido.filiais.isEmpty())
        return QStringLiteral("Filial não selecionada!");
    const QHash<int, Filial> filiais = filiaisDaEmpresa(db, pedido.empresa);
    bool algumaReal = false;
    bool algumaVirtual = false;
    for (int f : pedido.filiais) {
        if (!filiais.contains(f))
            continue;
        // A branch without the mark counts as a real one.
        (filiais.value(f).virtualFilial ? algumaVirtual : algumaReal) = true;
    }
    if (!algumaReal)
        return QStringLiteral("Não permitido apenas filial virtual para processamento. Realizar"
                              " processamento junto a Matriz.");
    if (algumaVirtual && matrizDe(filiais) == 0)
        return QStringLiteral("Nenhuma filial matriz cadastrada para a empresa.");
    return {};
}

// Returns either a refusal or the flags that tell limpa which work tables to clear. It joins the
// head office just as the run does, so both look at the same branches; give the run the
// preparation made from the same selection.
PreparacaoEFD PreparaProcessamentoEFD(db::Database &db, const PedidoProcessamentoEFD &escolha)
{
    const PedidoProcessamentoEFD pedido = comMatriz(db, escolha);
    PreparacaoEFD prep;
    // Voided numbers alone are no movement.
    bool movimento = false;
    // Once one source shows movement, `!movimento` keeps the remaining ones from being queried.
    for (const FonteDocumentos &f : kFontes)
        if (f.origem != Origem::Inutilizadas && abreParaTipo(f.origem, pedido.tipo) && !movimento)
            movimento = TemConjunto(db, ConsultaDocumentosEFD(db, f.fonte, periodoDe(pedido),
                                                              QString::number(pedido.tipo)));
    const bool contas = temContasETransportes(pedido.tipo);
    // Bills and transports are read in full to see whether there are any, so they are tried only
    // when no document was found.
    if (contas && !movimento)
        movimento = !abre(db, &SP_ERP_PROCESSA_REGC500, pedido).isEmpty() ||
                    !abre(db, &PRC_ERP_PROCESSA_REGD100, pedido).isEmpty();
    if (!movimento) {
        prep.recusa = QStringLiteral("Não há nenhum movimento a ser processado para o período"
                                     " desejado.");
        return prep;
    }
    // the keys only: the month's rows are never read to see whether there are any
    prep.temC100 = !IdentificadoresNFC100(db, {.PCOD_EMP = pedido.empresa,
                                               .PCOD_DIV = ListaFiliaisEFD(pedido.filiais),
                                               .PDT_INI = pedido.inicio,
                                               .PDT_FIM = pedido.fim,
                                               .PTIPO = pedido.tipo})
                        .isEmpty();
    if (contas) {
        // These look for rows of an earlier run, unlike the two routines above, which read the
        // source documents.
        prep.temC500 = !abre(db, &SP_ERP_CONS_EFD_REGC500, pedido).isEmpty();
        prep.temD100 = !abre(db, &PRC_ERP_CONS_EFD_REGD100, pedido).isEmpty();
    }
    return prep;
}

QString PerguntaReprocessamentoEFD()
{
    return QStringLiteral("Período com notas de saídas já processadas. Deseja reprocessar ?");
}

// Does the whole run in one transaction. A branch held elsewhere, a failed cleaning or a
// cancellation leaves by exception with nothing committed; failed steps come back as messages in
// the result.
ResultadoProcessamentoEFD ProcessaRegistrosEFD(db::Database &db,
                                               const PedidoProcessamentoEFD &escolha,
                                               const PreparacaoEFD &preparacao,
                                               jobs::JobControl &controle)
{
    const PedidoProcessamentoEFD pedido = comMatriz(db, escolha);
    // One run per company and branch at a time.
    std::vector<std::unique_ptr<db::NamedLock>> travas;
    for (int f : pedido.filiais) {
        // Taking a lock does not wait: a busy branch stops the run at once, and the locks already
        // taken are freed as the vector is destroyed. The vector is declared before the
        // transaction, so it is destroyed after it, and no other run can enter a branch before
        // this one has been committed or undone.
        travas.push_back(db::NamedLock::tryAcquire(db, nomeTrava(pedido.empresa, f)));
        if (!travas.back())
            throw Error(
                QStringLiteral("A filial %1 já está sendo processada em outra estação.").arg(f));
    }
    db::Transaction tx(db);
    // the company's time limit for each statement of the run
    db::StatementTimeout limite(db, efd_contribuicoes::ObtemTempoLimiteContribuicoes(db, pedido.empresa));
    Execucao run(db, pedido, controle);
    run.limpa(preparacao);
    run.passoDocumentos();
    run.passoItens();
    if (temContasETransportes(pedido.tipo)) {
        run.passoContas();
        run.passoTransportes();
    }
    // The last chance to cancel; after the commit the rows stay.
    controle.checkCancel();
    // Commits even when `erros` has entries, so the caller must look at them to know that a source
    // or step is absent from the tables.
    tx.commit();
    controle.setStatus(QString());
    return {run.erros};
}

// `resultado` is captured by reference and filled when the job runs, so it must outlive the job;
// the request and the preparation are copied and may go away.
jobs::Job JobProcessamentoEFD(db::Database &db, const PedidoProcessamentoEFD &pedido,
                              const PreparacaoEFD &preparacao, ResultadoProcessamentoEFD &resultado)
{
    jobs::Job job;
    job.titulo = QStringLiteral("Processa Dados - SPED");
    job.banco = &db;
    job.cancelavel = true;
    job.conexaoPropria = true;
    // All work goes through the connection handed to the job, not through `db`, since the job asks
    // for a connection of its own.
    job.trabalho = [pedido, preparacao, &resultado](db::Database &banco,
                                                    jobs::JobControl &controle) {
        resultado = ProcessaRegistrosEFD(banco, pedido, preparacao, controle);
    };
    return job;
}

// One matching row is enough: scalar() gives a valid value if there is any, and an invalid one if
// there is none. A null account counts as a blank one, and a product with no TIPO_ITEM is checked
// too. The listed types are exempt, with or without the leading zero.
bool ExistemProdutosSemContaInventario(db::Database &db, int empresa)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM CE_PRODUTOS WHERE COD_EMP = ?"
                               " AND COALESCE(COD_CTCONT_INVENTARIO, '') = ''"
                               " AND COALESCE(TRIM(TIPO_ITEM), '') NOT IN ('7', '8', '9',"
                               " '07', '08', '09') LIMIT 1"),
                {empresa})
        .isValid();
}

} // namespace tarvo::taxbooks
