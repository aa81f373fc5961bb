/*
 * Sets up the payables registers and consultation lists (their SQL, write handlers, read-only
 * marks and master links) and opens them. The cria methods prepare the datasets and open none. The
 * Abre methods, the cancelled-title search and ConsultaTitulo then close, bind and open them, most
 * on the company current at that moment. Cost centres and expense groups write to their tables
 * from inside BeforePost and BeforeDelete, so an error thrown there stops the change. The title
 * and cancelled-title lists share the creditor, branch and term joins, and their instalment lists
 * are reopened after them.
 */
#include "payables/tdm_pagar.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// A register row written as it posts: the table, its company column, its code column and the
// texts with their column widths (required ones refused empty, longer ones refused, never cut).
struct Cadastro {
    QString tabela;
    QString colunaEmpresa;
    QString colunaCodigo;
    QList<std::pair<QString, int>> textos;
};

// Checks the texts in their listed order and throws at the first that fails. A text of blanks
// alone counts as empty, but the length is taken untrimmed: 38 letters and 3 trailing spaces make
// 41 and are refused for a width of 40.
void exigeTextos(db::Dataset &d, const Cadastro &c)
{
    for (const auto &[coluna, largura] : c.textos) {
        const db::Field &f = d.FieldByName(coluna);
        if (f.IsNull() || f.AsString().trimmed().isEmpty())
            throw Error(u"Campo '%1' deve ter um valor."_s.arg(coluna));
        if (f.AsString().size() > largura)
            throw Error(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(coluna)
                            .arg(largura)
                            .arg(f.AsString().size()));
    }
}

// The row of the current company with the code the row was read with: a code typed over
// never reaches another centre's or group's row.
app::RecordKey chave(db::Dataset &d, const Cadastro &c)
{
    // OldValue is the code as read: if the user types 8 over 5, the statement still looks for row
    // 5. FieldByName needs the code column in the dataset's SELECT.
    return {{c.colunaEmpresa, db::currentCompany()},
            {c.colunaCodigo, d.FieldByName(c.colunaCodigo).OldValue()}};
}

// Ties a register dataset to its table. Both handlers run before the dataset takes the change
// itself, so the statement comes first and a throw leaves the row in hand as it was.
void gravaAoPostar(db::Dataset &ds, db::Database &db, const Cadastro &c)
{
    // The description is captured by copy because the callers pass a braced temporary that is gone
    // when this function returns. The connection is captured by reference and must outlive the
    // dataset's handlers.
    ds.BeforePost = [&db, c](db::Dataset &d) {
        exigeTextos(d, c);
        // The row written is the current company's, whichever company it was read from.
        d.FieldByName(c.colunaEmpresa).SetValue(db::currentCompany());
        // The checks and the company are done by now, for inserts and edits alike. A new row has
        // no earlier code to look for, so only the update needs a key.
        if (d.State() == db::DatasetState::Insert) {
            app::InsereRegistroSQL(d, db, c.tabela);
        } else {
            app::AtualizaRegistroSQL(d, db, c.tabela, chave(d, c));
        }
    };
    ds.BeforeDelete = [&db, c](db::Dataset &d) {
        app::ExcluiRegistroSQL(db, c.tabela, chave(d, c));
    };
}

// Closes before binding, so the rows are read afresh with the new values. The values must follow
// the order of the markers in the dataset's SQL.
void abreCom(db::Dataset &ds, const QVariantList &params)
{
    ds.Close();
    ds.setParams(params);
    ds.Open();
}

} // namespace

// Each text here has exactly one marker, the company, which lets AbreCadastros open all six in one
// loop. A text with a second marker would need an opening of its own.
void Tdm_pagar::criaCadastros()
{
    TB_CUSTOS.setName(u"TB_CUSTOS"_s);
    TB_CUSTOS.setSql(u"SELECT COD_CUSTOS, COD_EMPR, DESCRICAO FROM CP_CUSTOS WHERE COD_EMPR = ?"
                     " ORDER BY COD_CUSTOS"_s);
    // The text columns named here must also be in the SELECT above, since exigeTextos looks them
    // up in the dataset by name.
    gravaAoPostar(TB_CUSTOS, *db_,
                  {u"CP_CUSTOS"_s, u"COD_EMPR"_s, u"COD_CUSTOS"_s, {{u"DESCRICAO"_s, 250}}});
    tbGrupoDespesa.setName(u"tbGrupoDespesa"_s);
    tbGrupoDespesa.setSql(u"SELECT COD_EMP, COD_GRUPO, NOME FROM CP_GRUPO_CTADESP"
                          " WHERE COD_EMP = ? ORDER BY COD_GRUPO"_s);
    gravaAoPostar(tbGrupoDespesa, *db_,
                  {u"CP_GRUPO_CTADESP"_s, u"COD_EMP"_s, u"COD_GRUPO"_s, {{u"NOME"_s, 40}}});
    tb_cdesp.setName(u"tb_cdesp"_s);
    tb_cdesp.setSql(u"SELECT COD_EMP, COD_CONTA, DESCRICAO, COD_GRUPO, COD_INTCTB,"
                    " CONTA_RESULTADO_RED, COD_HIST_PADRAO FROM CP_CONTASDESP WHERE COD_EMP = ?"
                    " ORDER BY DESCRICAO"_s);
    adodtsPlanoContas.setName(u"adodtsPlanoContas"_s);
    adodtsPlanoContas.setSql(u"SELECT * FROM TS_CONTARESULTADO WHERE COD_EMP = ?"
                             " ORDER BY COD_REDUZIDO"_s);
    adodtsGruposDespesas.setName(u"adodtsGruposDespesas"_s);
    adodtsGruposDespesas.setSql(u"SELECT COD_EMP, COD_GRUPO, NOME FROM CP_GRUPO_CTADESP"
                                " WHERE COD_EMP = ? ORDER BY COD_GRUPO"_s);
    adodtsContasDespesas.setName(u"adodtsContasDespesas"_s);
    adodtsContasDespesas.setSql(
        u"SELECT C.COD_EMP, C.COD_CONTA, C.DESCRICAO, C.COD_GRUPO, G.NOME AS DESC_GRUPO,"
        " C.COD_INTCTB, C.CONTA_RESULTADO_RED, C.COD_HIST_PADRAO, C.HAB_VISUL_POR_USUARIO,"
        " C.RATEIO_CUSTO FROM CP_CONTASDESP C LEFT JOIN CP_GRUPO_CTADESP G ON"
        " (G.COD_EMP = C.COD_EMP AND G.COD_GRUPO = C.COD_GRUPO) WHERE C.COD_EMP = ?"
        " ORDER BY C.COD_CONTA"_s);
    for (db::Dataset *d : {&adodtsGruposDespesas, &adodtsContasDespesas})
        d->SetReadOnly(true);
}

namespace {

// A title's creditor is a supplier for FLAG "F" and an expense account for "D". The supplier by
// its code's index, the company an expression on both sides (columnLeadingNoIndex): never
// analysed, the register's indexes led by the company tie with its key and the cities' (a level
// shallower) was read whole for each title; with the title's side plain the bound company
// reached the register as a filter of its own, which analysed is costed at a row in 200.
QString credorDoTitulo(const db::Database &db)
{
    // Expects the title's table under the alias T and adds F and D. FLAG is tested inside each ON,
    // not in a WHERE, so at most one side matches and a title whose creditor is gone stays in the
    // result with a null name.
    return u" LEFT JOIN TFORNECEDOR F ON (T.FLAG = 'F' AND "_s +
           db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) + u" = "_s +
           db::columnLeadingNoIndex(db, u"T.COD_EMP"_s) +
           u" AND F.COD_FORN = T.COD_FORN) LEFT JOIN CP_CONTASDESP D ON"
           " (T.FLAG = 'D' AND D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN)"_s;
}
// Left joins again: a missing branch or payment term gives null names and does not drop the title,
// unless the caller's WHERE asks for the branch, as copiasExcluidas does.
const char16_t kFilialECondicaoDoTitulo[] =
    u" LEFT JOIN TDIVISAO V ON (V.COD_EMP = T.COD_EMP AND V.COD_DIV = T.COD_DIV)"
    " LEFT JOIN TCPG G ON (G.COD_EMP = T.COD_EMP AND G.COD_PAGTO = T.FPG)";

// SEQ comes last to give a fixed order to copies of one title number that share the deletion time.
const QString kOrdemCopias = QStringLiteral("T.DATA_EXC, T.TITULO, T.SEQ");

// The copies of the company whose creditor and branch still exist; `filtro` narrows them.
QString copiasExcluidas(const db::Database &db, const QString &filtro, const QString &ordem)
{
    // `filtro` goes at the end of the WHERE, so it must start with " AND " and its markers follow
    // the company's. The brackets around the two creditor tests matter: AND binds tighter than OR,
    // and without them a copy with an expense account would pass without the company test.
    return u"SELECT T.*, CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO ELSE F.FANTASIA END"
           " AS NOME_CLI, V.RAZAO_SOCIAL, G.DESCRICAO AS DESC_CPG FROM CP_TITULOS_EXC T"_s +
           credorDoTitulo(db) + QString::fromUtf16(kFilialECondicaoDoTitulo) +
           u" WHERE T.COD_EMP = ? AND V.COD_DIV IS NOT NULL AND"
           " (F.COD_FORN IS NOT NULL OR D.COD_CONTA IS NOT NULL)"_s +
           filtro + u" ORDER BY "_s + ordem;
}

} // namespace

// The creditor join depends on the database, so db_ must be set before this runs.
void Tdm_pagar::criaConsultas()
{
    const QString credor = credorDoTitulo(*db_);
    const QString filialECondicao = QString::fromUtf16(kFilialECondicaoDoTitulo);
    adodtsCPTitulos.setName(u"adodtsCPTitulos"_s);
    // T.* brings along the four key columns that the instalments' master link below reads, as well
    // as SITUACAO for the calculated text.
    adodtsCPTitulos.setSql(u"SELECT T.*, CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO"
                           " ELSE F.FANTASIA END AS FORNECEDOR, V.NOME_FANTASIA AS DIVISAO,"
                           " G.DESCRICAO AS DESC_CPG FROM CP_TITULOS T"_s +
                           credor + filialECondicao +
                           u" WHERE T.COD_EMP = ? AND T.FLAG IN ('F', 'D')"
                           " ORDER BY T.DT_EMISSAO, T.TITULO"_s);
    // Ten characters hold the longest of the three texts, "INDEFINIDO".
    adodtsCPTitulos.addCalculatedText("DESCR_SITUACAO", 10);
    adodtsCPTitulos.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(u"DESCR_SITUACAO"_s)
            .SetValue(DescricaoSituacaoTitulo(d.FieldByName(u"SITUACAO"_s).AsString()));
    };
    adodtsCPTitulos.SetReadOnly(true);
    adodtsCPParcelas.setName(u"adodtsCPParcelas"_s);
    adodtsCPParcelas.setSql(u"SELECT * FROM CP_PARCELAS WHERE COD_EMPR = :COD_EMPR"
                            " AND COD_FORN = :COD_FORN AND COD_TITULO = :COD_TITULO"
                            " AND TIPO = :TIPO ORDER BY PARCELA"_s);
    // The two lists pair up by position, because the tables name their keys differently: COD_EMP
    // feeds COD_EMPR, TITULO feeds COD_TITULO and TIPO_TITULO feeds TIPO. Reordering one list
    // alone would bind the wrong values.
    adodtsCPParcelas.SetMasterSource(&adodtsCPTitulos, u"COD_EMP;COD_FORN;TITULO;TIPO_TITULO"_s,
                                     u"COD_EMPR;COD_FORN;COD_TITULO;TIPO"_s);
    adodtsCPParcelas.SetReadOnly(true);

    adodtsTitulosExcCP.setName(u"adodtsTitulosExcCP"_s);
    adodtsTitulosExcCP.setSql(copiasExcluidas(*db_, QString(), kOrdemCopias));
    adodtsTitulosExcCP.SetReadOnly(true);
    adodtsParcelasExcCP.setName(u"adodtsParcelasExcCP"_s);
    adodtsParcelasExcCP.setSql(u"SELECT * FROM CP_PARCELAS_EXC WHERE COD_EMPR = :COD_EMPR"
                               " AND SEQ = :SEQ AND COD_FORN = :COD_FORN ORDER BY PARCELA"_s);
    // SEQ tells apart the copies of one title: a number deleted twice shows under each copy the
    // instalments stored with that copy's SEQ.
    adodtsParcelasExcCP.SetMasterSource(&adodtsTitulosExcCP, u"COD_EMP;SEQ;COD_FORN"_s,
                                        u"COD_EMPR;SEQ;COD_FORN"_s);
    adodtsParcelasExcCP.SetReadOnly(true);

    qry_ConsTitulos.setName(u"qry_ConsTitulos"_s);
    // The instalments are an inner join, so a title without the wanted instalment gives no row.
    // The creditor is not among the conditions, hence the possible several rows.
    qry_ConsTitulos.setSql(u"SELECT T.COD_DIV, T.TITULO, T.TIPO_TITULO, T.COD_FORN,"
                           " F.FANTASIA, D.DESCRICAO, P.PARCELA, T.DT_EMISSAO, P.DT_VENCTO,"
                           " T.FLAG, P.VR_PARCELA FROM CP_TITULOS T JOIN CP_PARCELAS P ON"
                           " (P.COD_EMPR = T.COD_EMP AND P.COD_FORN = T.COD_FORN"
                           " AND P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO)"_s +
                           credor +
                           u" WHERE T.COD_EMP = ? AND T.TITULO = ? AND T.TIPO_TITULO = ?"
                           " AND P.PARCELA = ? AND T.FLAG = ? ORDER BY T.COD_DIV, T.COD_FORN"_s);
    qry_ConsTitulos.SetReadOnly(true);

    cdsConsChq.setName(u"cdsConsChq"_s);
    cdsConsChq.setSql(u"SELECT CHEQUE_ID, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, VALOR_CHEQ,"
                      " DATA_PAGTO, DATA_MOVTO FROM TS_CHEQUE WHERE COD_EMP = ?"
                      " ORDER BY CHEQUE_ID"_s);
    cdsConsChq.SetReadOnly(true);
}

void Tdm_pagar::AbreCadastros()
{
    for (db::Dataset *d : {&TB_CUSTOS, &tbGrupoDespesa, &tb_cdesp, &adodtsPlanoContas,
                           &adodtsGruposDespesas, &adodtsContasDespesas})
        abreCom(*d, {db::currentCompany()});
}

void Tdm_pagar::AbreTitulos()
{
    abreCom(adodtsCPTitulos, {db::currentCompany()});
    // Reopened after the titles, so that the parameters come from the title that is current now.
    adodtsCPParcelas.Close();
    adodtsCPParcelas.Open();
}

void Tdm_pagar::AbreTitulosExcluidos()
{
    adodtsTitulosExcCP.Close();
    // A search leaves its filter and extra markers in the text, so the plain text is put back
    // before the company alone is bound.
    adodtsTitulosExcCP.setSql(copiasExcluidas(*db_, QString(), kOrdemCopias));
    abreCom(adodtsTitulosExcCP, {db::currentCompany()});
    adodtsParcelasExcCP.Close();
    adodtsParcelasExcCP.Open();
}

// Builds the condition and its values side by side, then replaces the text of the cancelled-title
// list. The filter stays in place until the next search or AbreTitulosExcluidos.
void Tdm_pagar::PesquisaTitulosExcluidos(PesquisaExc opcao, const QString &texto, bool semelhanca,
                                         const QDate &inicio, const QDate &fim)
{
    db::Dataset &d = adodtsTitulosExcCP;
    QString filtro;
    // The company goes first because its marker stands before those of the filter.
    QVariantList params{db::currentCompany()};
    const QString chave = texto.trimmed();
    if (opcao == PesquisaExc::Periodo) {
        // The end is exclusive at the start of the following day: 1 to 31 March runs from 1 March
        // 00:00 to before 1 April 00:00, so a copy deleted late on the 31st is included. The text
        // and `semelhanca` play no part here.
        filtro = u" AND T.DATA_EXC >= ? AND T.DATA_EXC < ?"_s;
        params << inicio.startOfDay() << fim.addDays(1).startOfDay();
    } else if (opcao == PesquisaExc::Titulo) {
        // The number is compared as text, which lets a part of it match: "12" finds 12, 120 and
        // 512 when containing, only 12 when equal. An equal search for "012" does not find 12.
        filtro = semelhanca ? u" AND CAST(T.TITULO AS VARCHAR(12))"_s + db::likeOperator()
                            : u" AND CAST(T.TITULO AS VARCHAR(12)) = ?"_s;
        params << (semelhanca ? db::likeContains(chave) : chave);
    } else {
        // Repeats the SELECT's CASE because a WHERE cannot use the alias NOME_CLI. Both sides are
        // put in capitals, so "acme" finds "ACME".
        const QString nome =
            u"UPPER(CASE WHEN T.FLAG = 'D' THEN D.DESCRICAO ELSE F.FANTASIA END)"_s;
        filtro = u" AND "_s + nome + (semelhanca ? db::likeOperator() : u" = ?"_s);
        params << (semelhanca ? db::likeContains(chave.toUpper()) : chave.toUpper());
    }
    d.Close();
    d.setSql(copiasExcluidas(*db_, filtro, kOrdemCopias));
    d.setParams(params);
    d.Open();
    // The instalments must follow the first copy found, not the one that was current before the
    // search.
    adodtsParcelasExcCP.Close();
    adodtsParcelasExcCP.Open();
}

void Tdm_pagar::ConsultaTitulo(int empresa, int titulo, const QString &tipo, int parcela,
                               const QString &flag)
{
    // Same order as the markers: company, number, type, instalment, flag.
    abreCom(qry_ConsTitulos, {empresa, titulo, tipo, parcela, flag});
}

void Tdm_pagar::AbreCheques()
{
    abreCom(cdsConsChq, {db::currentCompany()});
}

} // namespace tarvo::payables
