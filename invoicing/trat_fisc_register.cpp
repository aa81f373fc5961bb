/*
 * Keeps the fiscal treatments in NF_TRAT_FISC: initial values, checks, save, deletion and search.
 * A row travels as a map from column name to value, and TabelaTratFisc supplies the columns for
 * reading, writing and the audit image alike. GravaTratamentoFiscal runs ValidaTratamentoFiscal
 * itself, and ExcluiTratamentoFiscal runs its own refusal, so both throw Error before changing any
 * row. Alterations and deletions also go to the audit log, which needs the old row read before it
 * is changed.
 */
#include "invoicing/trat_fisc_register.h"

#include "framework/app/audit_log.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Both the alteration and the deletion are logged under this name, so changing it splits the audit
// trail.
const QString rotina = u"UF_frmTratFiscal"_s;

// Null, empty and blank values count as not filled in, but a numeric 0 becomes the text "0" and
// counts as filled.
bool preenchido(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

} // namespace

const TabelaRegistro &TabelaTratFisc()
{
    // The audit images use this same table description, so a change to the column list affects the
    // log as well as the stored rows.
    static const TabelaRegistro tabela{
        u"NF_TRAT_FISC"_s,
        {u"COD_EMP"_s, u"COD_TRAT_FISC"_s},
        {u"COD_EMP"_s,
         u"COD_TRAT_FISC"_s,
         u"DESCRICAO"_s,
         u"COD_FISCAL"_s,
         u"ATIVO"_s,
         u"ICMS"_s,
         u"RED_BAS_CALC_FE"_s,
         u"N_TRIB_OUTRAS_BCICMS"_s,
         u"INCENTIVO_FISCAL"_s,
         u"HAB_CRED_ATIVO_IMOB"_s,
         u"TIPO_CRED_ATIVO_IMOB"_s,
         u"OCULTA_ICMS"_s,
         u"ST_RED_BCICMS"_s,
         u"DESC_BASE_ICMS_ST"_s,
         u"DESTACA_ST_INFCPL"_s,
         u"DESTACA_ST_ENTRADA_INFCPL"_s,
         u"ICMS_ST_VR_COMPRA"_s,
         u"SUBTRAI_FCP_PROPRIO_FCP_ST"_s,
         u"RESSARCIMENTO_ST"_s,
         u"IPI"_s,
         u"ADD_VR_ICMS_DESONERADO_BC"_s,
         u"TRIB_PIS_COFINS"_s,
         u"CST_PIS"_s,
         u"CST_COFINS"_s,
         u"IPI_BC_PISCOFINS"_s,
         u"SUBTRAI_ICMS_BC_PIS_COFINS"_s,
         u"BC_PIS_COFINS_DESPACESS"_s,
         u"CST_PIS_COMPL"_s,
         u"CST_COFINS_COMPL"_s,
         u"TRIB_IPI"_s,
         u"DESC_BASE_IPI"_s,
         u"FRETE_BASE_IPI"_s,
         u"DESTACA_IPI_INFCPL"_s,
         u"DESTACA_IPI_DEVOL"_s,
         u"LEI_TRANSPARENCIA"_s,
         u"TEXTO_COMP"_s,
         u"IND_FINAL"_s,
         u"IND_PRES"_s,
         u"CALC_DIFAL"_s,
         u"COD_NAT"_s}};
    return tabela;
}

// Fills the flags explicitly and touches no database. COD_TRAT_FISC is left out, which makes the
// save treat the row as new. DESCRICAO and COD_FISCAL are left out too, so the row does not pass
// validation until the user supplies them.
QVariantMap NovoTratamentoFiscal(int company)
{
    QVariantMap l;
    l[u"COD_EMP"_s] = company;
    // TRIB_PIS_COFINS starts as "S", so a new row may leave CST_PIS and CST_COFINS blank.
    for (const char16_t *c : {u"ATIVO", u"ICMS", u"DESC_BASE_ICMS_ST", u"TRIB_PIS_COFINS",
                              u"BC_PIS_COFINS_DESPACESS", u"DESC_BASE_IPI"})
        l[QString::fromUtf16(c)] = u"S"_s;
    for (const char16_t *c :
         {u"RED_BAS_CALC_FE", u"N_TRIB_OUTRAS_BCICMS", u"INCENTIVO_FISCAL", u"HAB_CRED_ATIVO_IMOB",
          u"OCULTA_ICMS", u"ST_RED_BCICMS", u"DESTACA_ST_INFCPL", u"DESTACA_ST_ENTRADA_INFCPL",
          u"ICMS_ST_VR_COMPRA", u"SUBTRAI_FCP_PROPRIO_FCP_ST", u"RESSARCIMENTO_ST", u"IPI",
          u"ADD_VR_ICMS_DESONERADO_BC", u"IPI_BC_PISCOFINS", u"SUBTRAI_ICMS_BC_PIS_COFINS",
          u"TRIB_IPI", u"FRETE_BASE_IPI", u"DESTACA_IPI_INFCPL", u"DESTACA_IPI_DEVOL",
          u"LEI_TRANSPARENCIA", u"TEXTO_COMP"})
        l[QString::fromUtf16(c)] = u"N"_s;
    l[u"TIPO_CRED_ATIVO_IMOB"_s] = u"0"_s;
    l[u"IND_FINAL"_s] = 2;
    l[u"IND_PRES"_s] = 1;
    l[u"CALC_DIFAL"_s] = 1;
    return l;
}

// Stops at the first problem and returns its message with the column concerned; an empty result
// means the row is accepted.
RecusaRegistro ValidaTratamentoFiscal(const QVariantMap &linha)
{
    if (!preenchido(linha.value(u"DESCRICAO"_s)))
        return {u"Informe a Descrição"_s, u"DESCRICAO"_s, {}};
    if (!preenchido(linha.value(u"COD_FISCAL"_s)))
        return {u"Informe o Código Fiscal da Operação(Padrão)"_s, u"COD_FISCAL"_s, {}};
    // Anything other than exactly "S", a missing value included, makes both CST codes mandatory.
    // These two refusals also carry a third value, which the earlier ones leave empty.
    if (linha.value(u"TRIB_PIS_COFINS"_s).toString() != u"S"_s) {
        if (!preenchido(linha.value(u"CST_PIS"_s)))
            return {u"Situação Tributária do PIS deve ser selecionada!"_s, u"CST_PIS"_s,
                    u"tbsPISCOFINS"_s};
        if (!preenchido(linha.value(u"CST_COFINS"_s)))
            return {u"Situação Tributária do COFINS deve ser selecionada!"_s, u"CST_COFINS"_s,
                    u"tbsPISCOFINS"_s};
    }
    return {};
}

int GravaTratamentoFiscal(db::Database &db, int company, QVariantMap linha, const QString &user)
{
    // Runs before the transaction starts, so a refused row does not use up a code.
    const RecusaRegistro recusa = ValidaTratamentoFiscal(linha);
    if (!recusa.vazia())
        throw Error(recusa.mensagem);
    linha[u"COD_EMP"_s] = company;
    // Check boxes that a row may reach unset: stored "S" or "N", never empty.
    for (const char16_t *c : {u"RED_BAS_CALC_FE", u"ATIVO", u"IPI", u"ICMS"})
        if (linha.value(QString::fromUtf16(c)).toString() != u"S"_s)
            linha[QString::fromUtf16(c)] = u"N"_s;
    // Decided before a code is assigned. Tested afterwards, a new row would have a positive code
    // and be logged as an alteration.
    const bool novo = linha.value(u"COD_TRAT_FISC"_s).toInt() <= 0;
    QVariantMap antes;
    db::Transaction tx(db);
    if (novo) {
        // The code is reserved and the row inserted in one transaction, so neither is committed
        // without the other.
        linha[u"COD_TRAT_FISC"_s] =
            app::ProximoCodigo(db, u"COD_TRAT_FISC"_s, TabelaTratFisc().nome);
        insereRegistro(db, TabelaTratFisc(), linha);
    } else {
        // Has to come before the update, or the old values would be lost to the audit log.
        antes = leRegistro(db, TabelaTratFisc(), linha);
        atualizaRegistro(db, TabelaTratFisc(), linha);
    }
    tx.commit();
    // Only alterations are logged here; a new treatment leaves no entry. The log comes after the
    // commit, so a failure in it does not undo the save.
    if (!novo) {
        // Read back from the table rather than taken from linha, so the log shows what was really
        // stored.
        const QVariantMap depois = leRegistro(db, TabelaTratFisc(), linha);
        app::GravaLogTabela(db, rotina, TabelaTratFisc().nome, user, u"SALVAR"_s,
                            db.serverDateTime(), imagemRegistro(TabelaTratFisc(), depois, antes),
                            imagemRegistro(TabelaTratFisc(), depois));
    }
    return linha.value(u"COD_TRAT_FISC"_s).toInt();
}

// Looks in both NF_LANC and NF_LANC_INU, and one row in either refuses the deletion. The second
// query runs only when the first finds nothing.
QString RecusaExclusaoTratamentoFiscal(db::Database &db, int company, int code)
{
    const QVariantList chave{company, code};
    const bool usado =
        !db.scalar(u"SELECT 1 FROM NF_LANC WHERE COD_EMP = ? AND COD_TRAT_FISC = ? LIMIT 1"_s,
                   chave)
             .isNull() ||
        !db.scalar(
               u"SELECT 1 FROM NF_LANC_INU WHERE COD_EMP = ? AND COD_TRAT_FISC = ? LIMIT 1"_s,
               chave)
             .isNull();
    return usado ? u"Exclusão não permitida! Tratamento Fiscal já utilizado em uma ou mais Notas "
                   "Fiscais."_s
                 : QString();
}

void ExcluiTratamentoFiscal(db::Database &db, int company, int code, const QString &user)
{
    const QString recusa = RecusaExclusaoTratamentoFiscal(db, company, code);
    if (!recusa.isEmpty())
        throw Error(recusa);
    const QVariantMap chave{{u"COD_EMP"_s, company}, {u"COD_TRAT_FISC"_s, code}};
    // Read while the row still exists, since the log entry written after the delete is built from
    // it.
    const QVariantMap antes = leRegistro(db, TabelaTratFisc(), chave);
    db.exec(u"DELETE FROM NF_TRAT_FISC WHERE COD_EMP = ? AND COD_TRAT_FISC = ?"_s,
            {company, code});
    // A deletion has no new row, so the first image is empty and the second holds the deleted
    // values.
    app::GravaLogTabela(db, rotina, TabelaTratFisc().nome, user, u"EXCLUIR"_s,
                        db.serverDateTime(), QString(), imagemRegistro(TabelaTratFisc(), antes));
}

ConsultaRegistro PesquisaTratamentosFiscais(int company, OpcaoPesquisaTratFisc opcao,
                                            const QString &texto, bool semelhanca, bool todos)
{
    using O = OpcaoPesquisaTratFisc;
    // The column name is joined into the SQL, but it comes from these three fixed names; the typed
    // text goes in as a parameter.
    const QString coluna = opcao == O::Codigo      ? u"COD_TRAT_FISC"_s
                           : opcao == O::Descricao ? u"DESCRICAO"_s
                                                   : u"COD_FISCAL"_s;
    ConsultaRegistro c{u"SELECT * FROM NF_TRAT_FISC WHERE COD_EMP = ?"_s, {company}};
    if (!todos && !texto.isEmpty()) {
        // The exact search by code is separate because it compares numbers; text that is not a
        // number searches for 0.
        if (opcao == O::Codigo && !semelhanca) {
            c.sql += u" AND COD_TRAT_FISC = ?"_s;
            c.params << texto.toInt();
        } else if (semelhanca) {
            // The cast lets one expression serve the numeric code and the text columns: 10 finds
            // code 10, 101 and 110. Unlike the carrier search, neither side is put in upper case.
            c.sql += u" AND CAST("_s + coluna + u" AS VARCHAR(40))"_s + db::likeOperator();
            c.params << db::likeContains(texto);
        } else {
            c.sql += u" AND "_s + coluna + u" = ?"_s;
            c.params << texto;
        }
    }
    // Results follow the column searched, even when no filter was added.
    c.sql += u" ORDER BY "_s + coluna;
    return c;
}

} // namespace tarvo::invoicing
