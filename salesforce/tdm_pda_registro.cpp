// The handheld register's datasets of the handheld module: the handhelds, their child rows and
// the copy's scratch rows, with the rules their posts run.

#include "salesforce/tdm_pda.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "salesforce/cadastro_pdas.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;
using db::Dataset;

namespace {

// PDAS_PDA's declared columns, less the device password, prefixed for the seller join.
QString colunasPda()
{
    // The handheld list and its scratch copy both build their SELECT from this text, so a column
    // added to the table's declaration reaches the two together. Columns ID_PDA and MODELO, for
    // instance, give "P.ID_PDA, P.MODELO".
    QStringList out;
    if (const db::TableDef *def = db::findTable(u"PDAS_PDA"_s))
        for (const db::ColumnDef &column : def->columns)
            if (column.name.compare(u"SENHA_PDA"_s, Qt::CaseInsensitive) != 0)
                out << u"P."_s + column.name;
    return out.join(u", "_s);
}

// Sets up a dataset whose edits stay cached until they are applied. The update table is named
// apart from the SQL because the SELECT may join other tables.
void pendente(Dataset &d, const QString &name, const QString &sql, const QString &table)
{
    d.setName(name);
    d.setSql(sql);
    d.setUpdateTable(table);
    d.SetCachedUpdates(true);
}

} // namespace

void TdmPda::makeHandheldDatasets()
{
    // The LEFT JOIN keeps a handheld that has no seller, with COD_VEND null. Two sellers on one
    // handheld would list it twice.
    pendente(adodtsPdasPda, u"adodtsPdasPda"_s,
             u"SELECT "_s + colunasPda() +
                 u", V.COD_VEND FROM PDAS_PDA P LEFT JOIN VD_VENDEDOR V"
                 " ON V.COD_EMP = P.COD_EMP AND V.ID_PDA = P.ID_PDA"
                 " WHERE P.COD_EMP = :pCOD_EMP ORDER BY P.ID_PDA, P.MODELO"_s,
             u"PDAS_PDA"_s);
    // COD_VEND comes from the joined table and takes no part in the key; company and handheld code
    // identify the row to update.
    adodtsPdasPda.setKeyFields(u"COD_EMP;ID_PDA"_s);
    // This condition matches only rows without a handheld code, so the scratch datasets open for
    // their columns rather than for stored handhelds.
    const QString vazio = u" WHERE ID_PDA IS NULL"_s;
    adodtsTempPdasPda.setName(u"adodtsTempPdasPda"_s);
    // The scratch SELECT has no table alias, so the "P." prefixes are taken out again.
    adodtsTempPdasPda.setSql(u"SELECT "_s + colunasPda().remove(u"P."_s) + u" FROM PDAS_PDA"_s +
                             vazio);
    adodtsTempSinc_Auto.setName(u"adodtsTempSinc_Auto"_s);
    adodtsTempSinc_Auto.setSql(u"SELECT COD_EMP, ID_PDA, HORA_AUTO FROM PDA_SINC_AUTO"_s + vazio);
    adodtsTempPdasPdaGerVend.setName(u"adodtsTempPdasPdaGerVend"_s);
    adodtsTempPdasPdaGerVend.setSql(u"SELECT ID_PDA, COD_VEND FROM PDA_PDAS_GERVEND"_s + vazio);
    adodtslckListaPrecos.setName(u"adodtslckListaPrecos"_s);
    adodtslckListaPrecos.setSql(u"SELECT COD_EMP, COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO"
                                " WHERE COD_EMP = :COD_EMP ORDER BY DESCRICAO"_s);
    adodtsSuspIntSAP.setName(u"adodtsSuspIntSAP"_s);
    adodtsSuspIntSAP.addCalculatedText("COD_STATUS_TRAD", 10);
    // FindField gives null when the rows carry no COD_STATUS; the translated text is then left
    // unset.
    adodtsSuspIntSAP.OnCalcFields = [](Dataset &d) {
        if (const db::Field *status = d.FindField(u"COD_STATUS"_s))
            d.FieldByName(u"COD_STATUS_TRAD"_s).SetValue(TextoStatusSuspensao(status->AsString()));
    };
    makeHandheldChildDatasets();
}

// Each child query is filtered by pID_PDA, and by pCOD_EMP where the table has a company column.
// These parameters need their values before the dataset is opened.
void TdmPda::makeHandheldChildDatasets()
{
    pendente(adodtsSinc_Auto, u"adodtsSinc_Auto"_s,
             u"SELECT COD_EMP, ID_PDA, HORA_AUTO FROM PDA_SINC_AUTO WHERE COD_EMP = :pCOD_EMP"
             " AND ID_PDA = :pID_PDA ORDER BY HORA_AUTO"_s,
             u"PDA_SINC_AUTO"_s);
    // PDA_SINC_AUTO rows carry COD_EMP, so the company is stamped too.
    adodtsSinc_Auto.BeforePost = [this](Dataset &d) { stampHandheld(d, true); };
    pendente(adodtsPdasPdaGerVend, u"adodtsPdasPdaGerVend"_s,
             u"SELECT ID_PDA, COD_VEND FROM PDA_PDAS_GERVEND WHERE ID_PDA = :pID_PDA"
             " ORDER BY COD_VEND"_s,
             u"PDA_PDAS_GERVEND"_s);
    adodtsPdasPdaGerVend.BeforePost = [this](Dataset &d) { beforePostGerVend(d); };
    pendente(adodtsPDAsRelatorios, u"adodtsPDAsRelatorios"_s,
             u"SELECT ID_PDA, REL_CLISEMVENDAS, REL_CURVAABC_VENDAS, REL_POSICAOFINANCEIRA,"
             " REL_PRONTAENTREGA FROM PDAS_RELATORIOS WHERE ID_PDA = :pID_PDA"_s,
             u"PDAS_RELATORIOS"_s);
    pendente(adodtsTpMovtoSuper, u"adodtsTpMovtoSuper"_s,
             u"SELECT COD_EMP, ID_PDA, COD_TIPO_OP, HAB_VENDA, HAB_DEVOL, HAB_BONIF"
             " FROM PDAS_SUPER_TPMOVTO WHERE COD_EMP = :pCOD_EMP AND ID_PDA = :pID_PDA"
             " ORDER BY COD_TIPO_OP"_s,
             u"PDAS_SUPER_TPMOVTO"_s);
    adodtsTpMovtoSuper.addCalculatedText("APELIDO", 50);
    // Runs one query for each row calculated. A row whose movement type is still null gets no
    // nickname.
    adodtsTpMovtoSuper.OnCalcFields = [this](Dataset &d) {
        const db::Field *tipo = d.FindField(u"COD_TIPO_OP"_s);
        if (!tipo || tipo->Value().isNull())
            return;
        d.FieldByName(u"APELIDO"_s).SetValue(
            db_->scalar(u"SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                        {db::currentCompany(), tipo->Value()})
                .toString());
    };
}

// Answers an empty string when the handheld list is closed or has no rows, which stampHandheld
// reads as "no current handheld".
QString TdmPda::PdaAtual() const
{
    if (!adodtsPdasPda.Active() || adodtsPdasPda.IsEmpty())
        return {};
    return adodtsPdasPda.FieldByName(u"ID_PDA"_s).AsString().trimmed();
}

void TdmPda::stampHandheld(Dataset &d, bool company)
{
    if (company)
        d.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    // Without a current handheld the row keeps the ID_PDA it already has instead of being blanked.
    if (const QString pda = PdaAtual(); !pda.isEmpty())
        d.FieldByName(u"ID_PDA"_s).SetValue(pda);
}

// The stamp comes first because the validation below reads ID_PDA from the row.
void TdmPda::beforePostGerVend(Dataset &d)
{
    stampHandheld(d, false);
    const db::Field &vendedor = d.FieldByName(u"COD_VEND"_s);
    QList<int> outros;
    const int atual = d.currentViewRow();
    // Gathers the sellers of the other rows in view. With sellers 10, 20 and 30 and the second row
    // being posted, the list is 10 and 30, so the row is not compared with itself.
    for (int row = 0; row < d.viewRowCount(); ++row)
        if (row != atual)
            outros << d.valueAt(row, vendedor).toInt();
    // A refusal is thrown from inside BeforePost, which keeps the row from being posted.
    if (const auto recusa = ValidaVendedorGerente(*db_, d.FieldByName(u"ID_PDA"_s).AsString(),
                                                  vendedor.AsInteger(), outros))
        throw Error(*recusa);
}

} // namespace tarvo::salesforce
