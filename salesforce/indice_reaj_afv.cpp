/*
 * Maintains the price adjustment indexes of the current company: a main row in PDA_INDICE_REAJ_AFV
 * and, for type 0 (IPI), a detail row with the tax treatment in PDA_INDICE_REAJ_AFV_IPI. Saving
 * checks the user's right, validates, and then writes both tables in one transaction that may be
 * retried; deleting follows the same path without the validation. The writing helpers dereference
 * optional fields, so they depend on ValidaIndiceReajAfv having accepted the index first. The list
 * functions declare the dataset's fields and fill it by a search.
 */
#include "salesforce/indice_reaj_afv.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "salesforce/pdas_config.h"

#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

QString TextoTipoIndice(const QVariant &codTipo)
{
    // Tested before the conversion, since a null would turn into 0 and be shown as IPI.
    if (!codTipo.isValid() || codTipo.isNull())
        return {};
    const int t = codTipo.toInt();
    return t == 0 ? u"0 - IPI"_s : t == 1 ? u"1 - Índice Livre"_s : QString();
}

// Returns the first problem found, with the column it belongs to, or nothing when the index is
// acceptable. Each type requires its own value: type 0 a tax treatment above 0, type 1 a free
// index above 0. The other type's value is not examined.
std::optional<RecusaComercial> ValidaIndiceReajAfv(const IndiceReajAfv &i)
{
    const auto erro = [](const QString &m, const char *campo) {
        return RecusaComercial{m, QString::fromLatin1(campo), u"E"_s};
    };
    if (i.DESCRICAO.trimmed().isEmpty())
        return erro(u"É necessário informar a descrição!"_s, "DESCRICAO");
    // Must stay ahead of the checks that dereference COD_TIPO below.
    if (!i.COD_TIPO || *i.COD_TIPO < 0 || *i.COD_TIPO > 1)
        return erro(u"É necessário informar o código do tipo!"_s, "COD_TIPO");
    if (i.COD_LSTPRC.trimmed().isEmpty())
        return erro(u"É necessário informar a lista de preço!"_s, "COD_LSTPRC");
    if (*i.COD_TIPO == 0 && (!i.COD_TRAT_FISC || *i.COD_TRAT_FISC <= 0))
        return erro(u"É necessário informar o tratamento fiscal!"_s, "COD_TRAT_FISC");
    if (*i.COD_TIPO == 1 && (!i.INDICE_LIVRE || *i.INDICE_LIVRE <= 0))
        return erro(u"É necessário informar o índice de reajuste!"_s, "INDICE_LIVRE");
    return std::nullopt;
}

// Opens no transaction of its own and adds a row without looking for an existing one;
// gravaDetalheIpi calls it inside the save's transaction, when there is nothing to update.
void PRC_ERP_INSERE_PDA_INDICE_REAJ_AFV_IPI(db::Database &db, int PCOD_EMP, int PID_INDICE,
                                            int PCOD_TRAT_FISCAL)
{
    const int id =
        app::ProximoCodigoEmpresa(db, u"ID_REAJUSTE"_s, u"PDA_INDICE_REAJ_AFV_IPI"_s, PCOD_EMP);
    db.exec(u"INSERT INTO PDA_INDICE_REAJ_AFV_IPI (COD_EMP, ID_INDICE, ID_REAJUSTE,"
            " COD_TRAT_FISC) VALUES (?, ?, ?, ?)"_s,
            {PCOD_EMP, PID_INDICE, id, PCOD_TRAT_FISCAL});
}

namespace {

void exigeDireitoIndice(db::Database &db, app::Direito direito)
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    app::exigeDireitoRotina(db, db::currentCompany(), u.userCode, SistemaAdmAfv(),
                            u"Índice de Reajuste"_s, direito);
}

// The order is that of the columns in both the INSERT and the UPDATE of gravaNaTransacao, so the
// three must change together. A type 0 index stores a null INDICE_LIVRE even if the caller filled
// one in.
QVariantList valores(const IndiceReajAfv &i)
{
    return {textoDaColuna(i.DESCRICAO.toUpper(), "DESCRICAO", 60),
            textoDaColuna(i.COD_LSTPRC, "COD_LSTPRC", 10), *i.COD_TIPO,
            *i.COD_TIPO == 1 ? numeroDaColuna(i.INDICE_LIVRE, "INDICE_LIVRE") : QVariant()};
}

void gravaDetalheIpi(db::Database &db, int empresa, int id, const IndiceReajAfv &i, bool novo)
{
    // An index changed from type 0 to type 1 would otherwise keep its old tax treatment, which
    // LeIndiceReajAfv would read back.
    if (*i.COD_TIPO == 1) {
        db.exec(u"DELETE FROM PDA_INDICE_REAJ_AFV_IPI WHERE COD_EMP = ? AND ID_INDICE = ?"_s,
                {empresa, id});
        return;
    }
    // Zero updated rows means the index had no detail yet, as when it changes from type 1 to type
    // 0, and the insert below then creates it. A new index goes straight to the insert.
    if (!novo && db.write(u"UPDATE PDA_INDICE_REAJ_AFV_IPI SET COD_TRAT_FISC = ?"
                          " WHERE COD_EMP = ? AND ID_INDICE = ?"_s,
                          {*i.COD_TRAT_FISC, empresa, id}) > 0)
        return;
    PRC_ERP_INSERE_PDA_INDICE_REAJ_AFV_IPI(db, empresa, id, *i.COD_TRAT_FISC);
}

int gravaNaTransacao(db::Database &db, const IndiceReajAfv &i)
{
    const int empresa = db::currentCompany();
    db::Transaction tx(db);
    int id = i.ID_INDICE;
    const bool novo = id == 0;
    // An ID of 0 marks a new index. Its code is taken inside the transaction, just before the
    // insert that uses it.
    if (novo) {
        id = app::ProximoCodigo(db, u"ID_INDICE"_s, u"PDA_INDICE_REAJ_AFV"_s);
        db.exec(u"INSERT INTO PDA_INDICE_REAJ_AFV (COD_EMP, ID_INDICE, DESCRICAO, COD_LSTPRC,"
                " COD_TIPO, INDICE_LIVRE) VALUES (?, ?, ?, ?, ?, ?)"_s,
                QVariantList{empresa, id} + valores(i));
    } else if (db.write(u"UPDATE PDA_INDICE_REAJ_AFV SET DESCRICAO = ?, COD_LSTPRC = ?,"
                        " COD_TIPO = ?, INDICE_LIVRE = ? WHERE COD_EMP = ? AND ID_INDICE = ?"_s,
                        valores(i) + QVariantList{empresa, id}) == 0) {
        // Thrown before the detail is touched, so no detail row is written for an index that does
        // not exist in this company.
        throw Error(u"Erro ao gravar cadastro principal. Msg Original.: índice %1 não"
                    " encontrado."_s.arg(id));
    }
    gravaDetalheIpi(db, empresa, id, i, novo);
    tx.commit();
    return id;
}

} // namespace

ResultadoGravaIndice GravaIndiceReajAfv(db::Database &db, const IndiceReajAfv &indice)
{
    exigeDireitoIndice(db, indice.ID_INDICE == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    // A refusal is returned to the caller as a value, before any transaction is opened.
    if (auto recusa = ValidaIndiceReajAfv(indice))
        return {std::move(recusa)};
    ResultadoGravaIndice r;
    // The function may run more than once. The index passed in is not modified, so a new one still
    // has ID 0 on each attempt and takes its code again; the result receives the ID after the
    // commit has gone through.
    db::runWithRetries(db, [&] { r.ID_INDICE = gravaNaTransacao(db, indice); });
    return r;
}

bool ExcluiIndiceReajAfv(db::Database &db, int idIndice)
{
    exigeDireitoIndice(db, app::Direito::Excluir);
    const int empresa = db::currentCompany();
    bool excluido = false;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db.exec(u"DELETE FROM PDA_INDICE_REAJ_AFV_IPI WHERE COD_EMP = ? AND ID_INDICE = ?"_s,
                {empresa, idIndice});
        // Set again on each attempt, so the answer is that of the last one. It tells whether the
        // main row existed; the detail rows removed just before do not count.
        excluido = db.write(u"DELETE FROM PDA_INDICE_REAJ_AFV WHERE COD_EMP = ? AND"
                            " ID_INDICE = ?"_s,
                            {empresa, idIndice}) > 0;
        tx.commit();
    });
    return excluido;
}

// When the row is not found, the default-constructed index is returned and ID_INDICE is not set
// from the argument.
IndiceReajAfv LeIndiceReajAfv(db::Database &db, int idIndice)
{
    const int empresa = db::currentCompany();
    IndiceReajAfv i;
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, COD_LSTPRC, COD_TIPO, INDICE_LIVRE FROM"
                          " PDA_INDICE_REAJ_AFV WHERE COD_EMP = ? AND ID_INDICE = ?"_s,
                          {empresa, idIndice});
    if (!q.next())
        return i;
    i.ID_INDICE = idIndice;
    i.DESCRICAO = q.value(0).toString().trimmed();
    i.COD_LSTPRC = q.value(1).toString().trimmed();
    // Nulls leave the optional empty. Converted, a null type would become 0 and pass for IPI.
    if (!q.value(2).isNull())
        i.COD_TIPO = q.value(2).toInt();
    if (!q.value(3).isNull())
        i.INDICE_LIVRE = q.value(3).toDouble();
    // Should an index have several detail rows, the one with the lowest ID_REAJUSTE supplies the
    // tax treatment.
    const QVariant trat = db.scalar(u"SELECT COD_TRAT_FISC FROM PDA_INDICE_REAJ_AFV_IPI WHERE"
                                    " COD_EMP = ? AND ID_INDICE = ? ORDER BY ID_REAJUSTE"_s,
                                    {empresa, idIndice});
    if (trat.isValid() && !trat.isNull())
        i.COD_TRAT_FISC = trat.toInt();
    return i;
}

void DeclaraListaIndicesReajAfv(db::Dataset &lista)
{
    using T = db::FieldType;
    lista.setName(u"adodtsIndiceReaj"_s);
    lista.addField(u"ID_INDICE"_s, T::Integer).SetDisplayLabel(u"Cód.Índice"_s);
    lista.addField(u"DESCRICAO"_s, T::String, db::FieldKind::Data, 60)
        .SetDisplayLabel(u"Descrição"_s);
    lista.addField(u"COD_TIPO"_s, T::Integer).SetVisible(false);
    lista.addCalculatedText("TIPO_TRAD", 20).SetDisplayLabel(u"Tipo de reajuste"_s);
    lista.addField(u"COD_LSTPRC"_s, T::String, db::FieldKind::Data, 10)
        .SetDisplayLabel(u"Lista de preço"_s);
    db::Field &livre = lista.addField(u"INDICE_LIVRE"_s, T::Numeric, db::FieldKind::Data, 0, 4);
    livre.SetDisplayLabel(u"Índice livre"_s);
    livre.SetDisplayFormat(u"#,##0.00"_s);
    // TIPO_TRAD is not in the SELECT of PesquisaIndicesReajAfv; it is worked out here for each
    // row, 1 giving "1 - Índice Livre". That is why COD_TIPO is declared and selected although it
    // stays hidden.
    lista.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(u"TIPO_TRAD"_s)
            .SetValue(TextoTipoIndice(d.FieldByName(u"COD_TIPO"_s).Value()));
    };
}

void PesquisaIndicesReajAfv(db::Dataset &lista, const PesquisaComercial &p)
{
    QString sql = u"SELECT ID_INDICE, DESCRICAO, COD_TIPO, COD_LSTPRC, INDICE_LIVRE FROM"
                  " PDA_INDICE_REAJ_AFV WHERE COD_EMP = ?"_s;
    // The company comes first because the parameters are matched by position and its placeholder
    // precedes whatever condicaoPesquisa adds.
    QVariantList params{db::currentCompany()};
    // Asking for all, or searching with a blank text, lists all the company's indexes.
    if (!p.todos && !p.texto.trimmed().isEmpty())
        sql += condicaoPesquisa(u"DESCRICAO"_s, p, params);
    sql += u" ORDER BY ID_INDICE"_s;
    // The dataset is closed before its SQL and parameters are replaced, then opened again to run
    // the new search.
    lista.Close();
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

} // namespace tarvo::salesforce
