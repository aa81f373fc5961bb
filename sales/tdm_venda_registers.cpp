// The registers, commissions, routes and order batches of the sales data module.

#include "sales/tdm_venda.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "sales/cancela_captura_ecf.h"

namespace tarvo::sales {

namespace {

using db::Dataset;
using db::FieldKind;
using db::FieldType;

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Shows the message and abandons the post without a further word.
[[noreturn]] void refuse(const char *message)
{
    // The message comes first because Abort gives no reason of its own to the user. Neither check
    // goes on after calling this: the function is declared [[noreturn]], so Abort must not return,
    // and the code below a refusal can take the tested value as present.
    MensagemSistema(text(message), text("I"));
    db::Abort();
}

// Every column of the table but the passwords: the cash desks' SENHA_* columns are read only by
// the routine that checks them.
QString selectWithoutPasswords(const QString &table)
{
    const db::TableDef *t = db::findTable(table);
    // An undeclared table stops here with its name in the error, before the column loop would
    // follow a null pointer.
    if (!t)
        throw Error(text("A tabela %1 não está declarada no esquema.").arg(table));
    QStringList columns;
    // Password columns are matched by prefix, so a further SENHA column added to the schema is
    // left out without a change here, while the activation code is matched by its full name. A new
    // secret column under another name has to be added to this test.
    for (const db::ColumnDef &c : t->columns) {
        // The sealed SAT activation code is no more the window's to read than a password.
        if (!c.name.startsWith(QLatin1String("SENHA")) &&
            c.name != QLatin1String("SAT_COD_ATIVACAO"))
            columns << c.name;
    }
    return text("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), t->name);
}

// Turns the batch's situation code into the word shown in the grid: "0" gives ABERTO and "1" gives
// FECHADO. An empty or unknown code gives a null string, so the column stays blank instead of
// showing a wrong state. The comparison is exact, which is why the caller trims the code first.
QString situacaoLote(const QString &code)
{
    if (code == QLatin1String("0"))
        return text("ABERTO");
    if (code == QLatin1String("1"))
        return text("FECHADO");
    return QString();
}

// The checks of a visit-route row before it is saved, by its kind of visit.
void checkRoute(Dataset &d)
{
    db::Field &type = d.FieldByName(text("TIPO_VISITA"));
    db::Field &week = d.FieldByName(text("SEMANA"));
    db::Field &evenOdd = d.FieldByName(text("SEMANA_PAR_IMPAR"));
    // A missing kind and kind 0 are treated alike: the row has neither a week nor an even/odd
    // choice, so what an earlier kind left in the two columns is wiped and the row passes.
    if (type.IsNull() || type.AsInteger() == 0) {
        week.Clear();
        evenOdd.Clear();
        return;
    }
    // Kinds 1 and 2 use one column each and clear the other, so a row changed from one to the
    // other keeps no stale value. A row of kind 2 with SEMANA 3 and SEMANA_PAR_IMPAR 0 is saved
    // with 3 and null. The clearing follows the checks, so a refused row still holds what was
    // typed.
    switch (type.AsInteger()) {
    case 1:
        // 0 is a choice (even weeks): only a missing value is empty.
        if (evenOdd.IsNull())
            refuse("Informe em quais semanas a visita quinzenal ocorrerá!");
        week.Clear();
        break;
    case 2:
        // Zero counts as not filled in here, unlike the even/odd column, where zero is a valid
        // choice.
        if (week.AsInteger() == 0)
            refuse("Informe a semana da visita antes de prosseguir!");
        if (week.AsInteger() > 6)
            refuse("A semana não pode ser maior que 6!");
        evenOdd.Clear();
        break;
    default:
        break;
    }
}

// The checks of a commission range by discount, in this order.
void checkCommissionRange(Dataset &d)
{
    const db::Field &from = d.FieldByName(text("VR_INI"));
    const db::Field &to = d.FieldByName(text("VR_FIM"));
    // Nulls are refused before the amounts are compared, so a bound left empty gets its own
    // message and is not compared as a number.
    if (from.IsNull())
        refuse("Informe o valor inicial.");
    if (to.IsNull())
        refuse("Informe o valor final.");
    if (d.FieldByName(text("PERC_COM")).IsNull())
        refuse("Informe o valor percentual de comissão!");
    // Both bounds are rounded to two places before the comparison, so a difference below a cent
    // does not refuse the row: 10.004 to 10.001 compares as 10.00 to 10.00 and passes, while 10.02
    // to 10.01 is refused. Equal bounds are a valid range.
    if (ArredondaValor(from.AsFloat(), 2) > ArredondaValor(to.AsFloat(), 2))
        refuse("Valor inicial maior que o final!");
}

} // namespace

// Makes the dataset write its rows through SQL statements built for the given table, by installing
// its BeforePost and BeforeDelete handlers. A handler assigned to either event afterwards would
// replace the writing. The table name and keys are captured by value because the handlers run long
// after this call has returned.
void Tdm_venda::GravaRegistrosSQL(Dataset &dataset, const QString &table, const QStringList &keys)
{
    // The row as the database holds it: the key values read, not those being typed.
    const auto keyOf = [this, keys](Dataset &d) {
        // The company is asked for when a row is written, not when the handlers are installed, and
        // always leads the key. Callers therefore pass only the remaining key columns.
        app::RecordKey key{{text("COD_EMP"), company()}};
        // With the old value, a seller renumbered from 5 to 8 is still found as row 5 and updated
        // to 8; the typed value would look for a row 8 that is not there yet.
        for (const QString &column : keys)
            key.append({column, d.FieldByName(column).OldValue()});
        return key;
    };
    dataset.BeforePost = [this, table, keyOf](Dataset &d) {
        // Only a row in the Insert state is inserted; any other state reaching this event updates
        // the stored row. A new row is stamped with the current company before the insert,
        // provided the dataset has a COD_EMP column.
        if (d.State() == db::DatasetState::Insert) {
            if (db::Field *emp = d.FindField(text("COD_EMP")))
                emp->SetValue(company());
            app::InsereRegistroSQL(d, *db_, table);
        } else {
            app::AtualizaRegistroSQL(d, *db_, table, keyOf(d));
        }
    };
    dataset.BeforeDelete = [this, table, keyOf](Dataset &d) {
        app::ExcluiRegistroSQL(*db_, table, keyOf(d));
    };
}

// Lists the same datasets that makeRegisterDatasets sets up, as pointers to the module's own
// members. A dataset added there belongs here as well, or code walking this list will pass it by.
QList<Dataset *> Tdm_venda::registerDatasets()
{
    return {&tbVendedor,         &tbFPG,           &TbCaixas,           &adodtsVendedores,
            &adodtsSupVda,       &adodtsTipoMovVenda, &adodtslckTipoMovVda, &adodtsFpgto,
            &adodtsCaixas,       &adodtsComDesc,   &adodtsComDescItem,  &adoqryRotVisAjuste,
            &adodtsRoteiroVisita, &adodtsCadLotPed, &adodtsCadLote,      &adodtsItinerario,
            &adodtsVeiculo,      &adodtsAjuSeq};
}

// Gives the register datasets their names, SQL, update tables and event handlers without opening
// them. The database must already be set, because the collation clause of several queries is taken
// from its engine while the text is built.
void Tdm_venda::makeRegisterDatasets()
{
    // Every dataset here reads the current company's rows; the names its calculated fields read
    // are kept until one of them opens again.
    const auto ofCompany = [this](Dataset &d, const char *name, const QString &sql) {
        d.setName(text(name));
        d.setSql(sql);
        // The company parameter is filled at each opening, so a change of company takes effect
        // when the dataset is next opened. Other parameters, such as COD_LOTE or COD_VEND, are
        // left to whoever opens it. Clearing the names here also picks up a city or vehicle
        // renamed since the last opening.
        d.BeforeOpen = [this](Dataset &self) {
            registerNames_.clear();
            if (db::Param *p = self.FindParam(text("EMPRESA_ATUAL")))
                p->SetValue(company());
        };
    };
    // The cash desks' columns are known once the schema is registered: the text is made at open.
    const auto withoutPasswords = [this](Dataset &d, const char *name) {
        d.setName(text(name));
        d.BeforeOpen = [this](Dataset &self) {
            // The text is set before the parameter is looked up, since EMPRESA_ATUAL belongs to
            // the statement just made.
            self.setSql(selectWithoutPasswords(text("PV_CAIXAS")) +
                        text(" WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_CAIXA"));
            self.ParamByName(text("EMPRESA_ATUAL")).SetValue(company());
        };
    };

    // --- Registers written back row by row.
    ofCompany(tbVendedor, "tbVendedor",
              text("SELECT * FROM VD_VENDEDOR WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_VEND"));
    GravaRegistrosSQL(tbVendedor, text("VD_VENDEDOR"), {text("COD_VEND")});
    ofCompany(tbFPG, "tbFPG",
              text("SELECT * FROM PV_FPG WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_FPG"));
    GravaRegistrosSQL(tbFPG, text("PV_FPG"), {text("COD_FPG")});
    withoutPasswords(TbCaixas, "TbCaixas");
    GravaRegistrosSQL(TbCaixas, text("PV_CAIXAS"), {text("COD_CAIXA")});

    // --- Sellers and sales staff.
    ofCompany(adodtsVendedores, "adodtsVendedores",
              text("SELECT * FROM VD_VENDEDOR WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY NOME") +
                  db::textCollationClause(db_->engine()));
    adodtsVendedores.setUpdateTable(text("VD_VENDEDOR"));
    adodtsVendedores.addCalculatedText("DESC_CIDADE", 100);
    // The city name is no column of VD_VENDEDOR: calcVendedores looks it up by the code in CIDADE.
    adodtsVendedores.OnCalcFields = [this](Dataset &d) { calcVendedores(d); };
    ofCompany(adodtsSupVda, "adodtsSupVda",
              text("SELECT * FROM SUPERVISOR_VENDAS WHERE COD_EMP = :EMPRESA_ATUAL"));
    adodtsSupVda.setUpdateTable(text("SUPERVISOR_VENDAS"));
    ofCompany(adodtsTipoMovVenda, "adodtsTipoMovVenda",
              text("SELECT * FROM VD_TIPOMOVTO WHERE COD_EMP = :EMPRESA_ATUAL "
                   "ORDER BY COD_TIPO_OP"));
    adodtsTipoMovVenda.setUpdateTable(text("VD_TIPOMOVTO"));
    // The collation clause is glued to the end of the text, so the column it sorts must stay last
    // in the statement. This list gets no update table, unlike its neighbours.
    ofCompany(adodtslckTipoMovVda, "adodtslckTipoMovVda",
              text("SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = :EMPRESA_ATUAL "
                   "ORDER BY APELIDO") +
                  db::textCollationClause(db_->engine()));
    ofCompany(adodtsFpgto, "adodtsFpgto",
              text("SELECT * FROM PV_FPG WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_FPG"));
    adodtsFpgto.setUpdateTable(text("PV_FPG"));
    withoutPasswords(adodtsCaixas, "adodtsCaixas");
    adodtsCaixas.setUpdateTable(text("PV_CAIXAS"));

    // --- Commissions by discount range.
    ofCompany(adodtsComDesc, "adodtsComDesc",
              text("SELECT C.*, V.NOME FROM VD_COMISSAO_VENDDESC C LEFT JOIN VD_VENDEDOR V "
                   "ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.COD_VEND "
                   "WHERE C.COD_EMP = :EMPRESA_ATUAL ORDER BY V.NOME") +
                  db::textCollationClause(db_->engine()));
    // The seller's name comes from the joined table, so the table that edits go to is named
    // outright. The left join keeps a rule in the list even when its seller's row is missing.
    adodtsComDesc.setUpdateTable(text("VD_COMISSAO_VENDDESC"));
    // The ranges of one rule, saved with the rule.
    ofCompany(adodtsComDescItem, "adodtsComDescItem",
              text("SELECT * FROM VD_COMISSAO_VENDDESC_ITEM WHERE COD_EMP = :EMPRESA_ATUAL AND "
                   "COD_COM = :COD_COM AND COD_VEND = :COD_VEND ORDER BY COD_COM_IT"));
    adodtsComDescItem.setUpdateTable(text("VD_COMISSAO_VENDDESC_ITEM"));
    // With cached updates a posted range waits in memory until the updates are applied. The check
    // still runs as each range is posted, so a wrong one is refused while the user is on that row.
    adodtsComDescItem.SetCachedUpdates(true);
    adodtsComDescItem.BeforePost = checkCommissionRange;

    // --- Visit routes of a seller's customers.
    ofCompany(adoqryRotVisAjuste, "adoqryRotVisAjuste",
              text("SELECT R.COD_EMP, R.COD_VEND, R.COD_CLI, R.VISITA, R.SEQ_ATEND, "
                   "R.TIPO_VISITA, R.SEMANA, R.SEMANA_PAR_IMPAR, C.NOME_FANTASIA, C.ENDERECO, "
                   "C.NUMERO, C.BAIRRO, C.CEP, D.DESCRICAO AS CIDADE "
                   "FROM TROTEIRO_VISITA R LEFT JOIN TCLIENTES C "
                   "ON C.COD_EMP = R.COD_EMP AND C.COD_CLI = R.COD_CLI "
                   "LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP AND D.COD_CID = C.CIDADE "
                   "WHERE R.COD_EMP = :EMPRESA_ATUAL AND R.COD_VEND = :COD_VEND "
                   "ORDER BY R.VISITA, R.SEQ_ATEND"));
    // Name, address and city come from the joined tables and are there to be shown; the route
    // table is the one written.
    adoqryRotVisAjuste.setUpdateTable(text("TROTEIRO_VISITA"));
    // The city's name, not the customer's city code of the same name.
    adoqryRotVisAjuste.addField(text("CIDADE"), FieldType::String, FieldKind::Data, 30);
    adoqryRotVisAjuste.BeforePost = checkRoute;
    ofCompany(adodtsRoteiroVisita, "adodtsRoteiroVisita",
              text("SELECT * FROM TROTEIRO_VISITA WHERE COD_EMP = :EMPRESA_ATUAL "
                   "ORDER BY COD_VEND, VISITA, SEQ_ATEND"));
    adodtsRoteiroVisita.setUpdateTable(text("TROTEIRO_VISITA"));

    // --- Order batches, itineraries and vehicles.
    const auto lotSituation = [](Dataset &d) {
        // The code is trimmed because situacaoLote compares it whole, and a padded "1 " would
        // otherwise give an empty text.
        d.FieldByName(text("SIT"))
            .SetValue(situacaoLote(d.FieldByName(text("SITUACAO")).AsString().trimmed()));
    };
    // Both datasets read the same batches with the same query; they differ in the calculated
    // columns added below.
    for (auto [d, name] : {std::pair{&adodtsCadLotPed, "adodtsCadLotPed"},
                           std::pair{&adodtsCadLote, "adodtsCadLote"}}) {
        ofCompany(*d, name,
                  text("SELECT * FROM VD_LOTE_CADPED WHERE COD_EMP = :EMPRESA_ATUAL "
                       "ORDER BY COD_LOTE"));
        d->setUpdateTable(text("VD_LOTE_CADPED"));
        // Seven characters hold FECHADO, the longest word situacaoLote returns.
        d->addCalculatedText("SIT", 7);
    }
    adodtsCadLotPed.OnCalcFields = lotSituation;
    adodtsCadLote.addCalculatedText("ITNDES", 50);
    adodtsCadLote.addCalculatedText("MODELO", 40);
    // A dataset has one OnCalcFields handler, so this one runs both calculations. A second
    // assignment would drop the first and leave SIT empty.
    adodtsCadLote.OnCalcFields = [this, lotSituation](Dataset &d) {
        lotSituation(d);
        calcCadLote(d);
    };
    ofCompany(adodtsItinerario, "adodtsItinerario",
              text("SELECT * FROM LG_ITINERARIO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY ITNDES") +
                  db::textCollationClause(db_->engine()));
    adodtsItinerario.setUpdateTable(text("LG_ITINERARIO"));
    ofCompany(adodtsVeiculo, "adodtsVeiculo",
              text("SELECT * FROM LG_VEICULO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY MODELO") +
                  db::textCollationClause(db_->engine()));
    adodtsVeiculo.setUpdateTable(text("LG_VEICULO"));

    // --- Delivery sequence of a load's finished orders.
    ofCompany(adodtsAjuSeq, "adodtsAjuSeq",
              text("SELECT P.COD_EMP, P.COD_PED, P.COD_CLI, P.COD_LOTE, P.SITUACAO, "
                   "P.SEQ_ENTREGA, C.NOME_FANTASIA FROM PV_PEDIDO P LEFT JOIN TCLIENTES C "
                   "ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI "
                   "WHERE P.COD_EMP = :EMPRESA_ATUAL AND P.COD_LOTE = :COD_LOTE AND "
                   "P.SITUACAO = 'F' ORDER BY P.SEQ_ENTREGA"));
    adodtsAjuSeq.setUpdateTable(text("PV_PEDIDO"));
    adodtsAjuSeq.addCalculatedText("DESCR_SITUACAO", 20);
    // The query reads only orders with situation F, so a row as read shows FINALIZADO. A code
    // other than F or A leaves the description as it is.
    adodtsAjuSeq.OnCalcFields = [](Dataset &d) {
        const QString code = d.FieldByName(text("SITUACAO")).AsString().trimmed();
        if (code == QLatin1String("F"))
            d.FieldByName(text("DESCR_SITUACAO")).SetValue(text("FINALIZADO"));
        else if (code == QLatin1String("A"))
            d.FieldByName(text("DESCR_SITUACAO")).SetValue(text("ABERTO"));
    };
    // A sort the grid chose lasts until the next move: the list goes back to the load's order.
    adodtsAjuSeq.AfterScroll = [](Dataset &d) {
        // The test spares the list a needless reset on moves made while it is already in the
        // load's order.
        if (!d.IndexFieldNames().isEmpty())
            d.SetIndexFieldNames(QString());
    };
}

// Fills the seller's city name from the city code, asking the database once per city and keeping
// the answer in registerNames_.
void Tdm_venda::calcVendedores(Dataset &d)
{
    db::Field &description = d.FieldByName(text("DESC_CIDADE"));
    const int city = d.FieldByName(text("CIDADE")).AsInteger();
    // A row without a city code has nothing to look up, and a description already filled is left
    // alone.
    if (city <= 0 || !description.AsString().isEmpty())
        return;
    // Cities are numbered per company: the current company's.
    const int emp = company();
    // City 35 of company 1 is kept under "cidade/1/35". The leading word keeps it apart from the
    // vehicles and itineraries that calcCadLote stores in the same map.
    const QString key = text("cidade/%1/%2").arg(emp).arg(city);
    auto it = registerNames_.constFind(key);
    if (it == registerNames_.constEnd()) {
        std::unique_ptr<Dataset> q = db::TRyDbTools::NewQuery(*db_);
        q->setSql(text("SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"));
        q->setParams({emp, city});
        q->Open();
        // A city that is not found is stored too, as a null string, so rows with an unknown code
        // do not repeat the query at each calculation.
        it = registerNames_.insert(
            key, q->IsEmpty() ? QString() : q->FieldByName(text("DESCRICAO")).AsString());
    }
    description.SetValue(*it);
}

// Fills a batch's vehicle model and itinerary name from their codes, sharing the name store with
// calcVendedores. It goes by the company in the row itself, where calcVendedores takes the current
// one.
void Tdm_venda::calcCadLote(Dataset &d)
{
    const int emp = d.FieldByName(text("COD_EMP")).AsInteger();
    // One read per name, by a query of its own freed at once; kept until the batches reopen.
    const auto name = [&](const char *kind, int code, const char *sql, const char *column) {
        // Vehicle 7 and itinerary 7 of company 1 become "veiculo/1/7" and "itinerario/1/7", so
        // equal codes do not collide.
        const QString key = text("%1/%2/%3").arg(text(kind)).arg(emp).arg(code);
        auto it = registerNames_.constFind(key);
        if (it == registerNames_.constEnd()) {
            std::unique_ptr<Dataset> q = db::TRyDbTools::NewQuery(*db_);
            q->setSql(text(sql));
            // The values are bound by position: both statements passed below must test the company
            // first and the code second.
            q->setParams({emp, code});
            q->Open();
            it = registerNames_.insert(
                key, q->IsEmpty() ? QString() : q->FieldByName(text(column)).AsString());
        }
        return *it;
    };
    db::Field &model = d.FieldByName(text("MODELO"));
    const int vehicle = d.FieldByName(text("COD_VEI")).AsInteger();
    // A new row may not have its company or vehicle yet; no query is made until both are above
    // zero.
    if (vehicle > 0 && emp > 0 && model.AsString().isEmpty())
        model.SetValue(name("veiculo", vehicle,
                            "SELECT MODELO FROM LG_VEICULO WHERE COD_EMP = ? AND COD_VEI = ?",
                            "MODELO"));
    db::Field &itinerary = d.FieldByName(text("ITNDES"));
    // The batch table spells this column ITN_COD and the itinerary table ITNCOD, so the two names
    // are not interchangeable.
    const int route = d.FieldByName(text("ITN_COD")).AsInteger();
    if (emp > 0 && route > 0 && itinerary.AsString().isEmpty())
        itinerary.SetValue(name("itinerario", route,
                                "SELECT ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? AND ITNCOD = ?",
                                "ITNDES"));
}

// Runs the cancellation for one date and cash desk, in the name of the current company and user,
// and hands back only the recusa member of its result.
QString Tdm_venda::prc_CancelaCapturaECF(const QDate &data, int caixa, const QString &tipoBaixa)
{
    return SP_ERP_CancelaCapturaECF(Connection(), {.PCOD_EMP = db::currentCompany(),
                                                   .PDT_MOVTO = data,
                                                   .PCAIXA = caixa,
                                                   .PUSUARIO = db::currentNickname(),
                                                   .PTIPO_BAIXA = tipoBaixa})
        .recusa;
}

} // namespace tarvo::sales
