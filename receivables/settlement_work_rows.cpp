#include "receivables/settlement_work_rows.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using db::FieldKind;
using db::FieldType;

// Four places: the fixed point every sum of money is made in.
constexpr int kMoneyScale = 4;

QString name(const char *s)
{
    return QString::fromLatin1(s);
}

db::Field &field(db::Dataset &d, const char *fieldName)
{
    return d.FieldByName(name(fieldName));
}

double money(db::Dataset &d, const char *fieldName)
{
    return field(d, fieldName).AsFloat();
}

bool editing(const db::Dataset &d)
{
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

} // namespace

QString liqTotal()
{
    return QStringLiteral("LIQ.TOT");
}

QString liqParcialMais()
{
    return QStringLiteral("LIQ.PAR+");
}

QString liqParcialMenos()
{
    return QStringLiteral("LIQ.PAR-");
}

int ObtemUltimaParcela(db::Database &db, int company, int titulo, const QString &tipo, int branch,
                       const QString &serie)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(MAX(PARCELA), 0) FROM CR_PARCELAS WHERE "
                               "COD_EMP = ? AND TITULO = ? AND TIPO = ? AND COD_DIV = ? AND "
                               "SERIE = ?"),
                {company, titulo, tipo, branch, serie})
        .toInt();
}

QDate ObtemVencimentoParcela(db::Database &db, int company, int titulo, const QString &tipo,
                             int parcela, const QString &serie, int branch)
{
    return db::toDate(db.scalar(QStringLiteral("SELECT DT_VECTO FROM CR_PARCELAS WHERE COD_EMP = "
                                               "? AND TITULO = ? AND TIPO = ? AND PARCELA = ? "
                                               "AND SERIE = ? AND COD_DIV = ?"),
                                {company, titulo, tipo, parcela, serie, branch}));
}

SettlementWorkRows::SettlementWorkRows(db::Database &db, bool tipoLiqRule)
    : cds_TabTemp(&db, db::Dataset::Kind::Client),
      cds_Exibir_Rec_Parc(&db, db::Dataset::Kind::Client), db_(db), tipoLiqRule_(tipoLiqRule)
{
    db::Dataset &t = cds_TabTemp;
    t.setName(QStringLiteral("cds_TabTemp"));
    const auto add = [&t](const char *fieldName, FieldType type, int size = 0) {
        t.addField(name(fieldName), type, FieldKind::Data, size,
                   type == FieldType::Numeric ? kMoneyScale : -1);
    };
    add("Seq", FieldType::Integer);
    add("Cod_Emp", FieldType::Integer);
    add("Cod_Fil", FieldType::Integer);
    add("Titulo", FieldType::Integer);
    add("Tipo", FieldType::String, 4);
    add("Lote", FieldType::Integer);
    add("Parcela", FieldType::Integer);
    add("Desconto", FieldType::Numeric);
    add("DataVenc", FieldType::DateTime);
    add("Juros", FieldType::Numeric);
    add("DataPagto", FieldType::DateTime);
    add("ValorDocto", FieldType::Numeric);
    add("ValorPago", FieldType::Numeric);
    add("TIPOLIQ", FieldType::String, 8);
    add("VR_SALDO", FieldType::Numeric);
    add("DT_VENCTO_TRANSP", FieldType::DateTime);
    add("PARC_TRANSP", FieldType::Integer);
    add("SERIE", FieldType::String, 3);
    t.addCalculatedText("Nome_Fantasia", 50);
    t.addCalculatedText("Razao_Social", 100);
    add("CodCli", FieldType::Integer);
    t.BeforePost = [this](db::Dataset &d) { cds_TabTempBeforePost(d); };
    t.OnCalcFields = [this](db::Dataset &d) { cds_TabTempCalcFields(d); };

    db::Dataset &p = cds_Exibir_Rec_Parc;
    p.setName(QStringLiteral("cds_Exibir_Rec_Parc"));
    const auto addPayment = [&p](const char *fieldName, FieldType type, int size = 0) {
        p.addField(name(fieldName), type, FieldKind::Data, size,
                   type == FieldType::Numeric ? kMoneyScale : -1);
    };
    addPayment("Descricao", FieldType::String, 30);
    addPayment("Cod_Fpg", FieldType::Integer);
    addPayment("Lote", FieldType::Integer);
    addPayment("Valor_Pago", FieldType::Numeric);
    addPayment("Dt_Pagto", FieldType::DateTime);
    addPayment("Dt_Movto", FieldType::DateTime);
    addPayment("Usuario", FieldType::String, 30);
    addPayment("CMC7", FieldType::String, 45);
    addPayment("COD_BAN", FieldType::Integer);
    addPayment("AGENCIA", FieldType::String, 20);
    addPayment("CONTA_CORRENTE", FieldType::String, 30);
    addPayment("NUM_CHEQ", FieldType::String, 40);
    addPayment("NOME_CHEQUE", FieldType::String, 50);
    addPayment("CPF_CNPJ_CHEQUE", FieldType::String, 50);

    Abre();
}

void SettlementWorkRows::Abre()
{
    clientes_.clear();
    cds_TabTemp.CreateDataSet();
    cds_Exibir_Rec_Parc.CreateDataSet();
}

void SettlementWorkRows::Esvazia()
{
    clientes_.clear();
    cds_TabTemp.EmptyDataSet();
    cds_Exibir_Rec_Parc.EmptyDataSet();
}

void SettlementWorkRows::Fecha()
{
    cds_TabTemp.Close();
    cds_Exibir_Rec_Parc.Close();
}

void SettlementWorkRows::cds_TabTempBeforePost(db::Dataset &d)
{
    const double gross = money(d, "ValorDocto") + money(d, "Juros") - money(d, "Desconto");
    if (field(d, "TIPOLIQ").AsString().trimmed() == liqTotal()) {
        // Kept as it stands: VR_PAGO is rounded when it is written.
        field(d, "ValorPago").SetValue(gross);
        field(d, "DT_VENCTO_TRANSP").Clear();
    } else {
        field(d, "ValorPago").SetValue(ArredondaValor(gross - money(d, "VR_SALDO"), 2));
    }
}

void SettlementWorkRows::DefineTipoLiq(const QString &tipoLiq)
{
    field(cds_TabTemp, "TIPOLIQ").SetValue(tipoLiq);
    if (tipoLiqRule_)
        cds_TabTempTIPOLIQChange(cds_TabTemp);
}

void SettlementWorkRows::cds_TabTempTIPOLIQChange(db::Dataset &d)
{
    if (!editing(d))
        return;
    const QString tipoLiq = field(d, "TIPOLIQ").AsString().trimmed();
    if (tipoLiq == liqTotal()) {
        field(d, "VR_SALDO").Clear();
        field(d, "DT_VENCTO_TRANSP").Clear();
        field(d, "PARC_TRANSP").Clear();
        return;
    }
    const int company = field(d, "Cod_Emp").AsInteger();
    const int titulo = field(d, "Titulo").AsInteger();
    const QString tipo = field(d, "Tipo").AsString().trimmed();
    const int branch = field(d, "Cod_Fil").AsInteger();
    const QString serie = field(d, "SERIE").AsString().trimmed();
    field(d, "PARC_TRANSP")
        .SetValue(ObtemUltimaParcela(db_, company, titulo, tipo, branch, serie) + 1);
    const QDate due = ObtemVencimentoParcela(db_, company, titulo, tipo,
                                             field(d, "Parcela").AsInteger(), serie, branch);
    field(d, "DT_VENCTO_TRANSP").SetValue(due.isValid() ? QVariant(due.startOfDay()) : QVariant());
    field(d, "Desconto").SetValue(0);
    field(d, "Juros").SetValue(0);
    if (tipoLiq == liqParcialMais() || tipoLiq == liqParcialMenos())
        field(d, "VR_SALDO").SetValue(money(d, "ValorDocto") - money(d, "ValorPago"));
    field(d, "ValorPago")
        .SetValue(ArredondaValor(money(d, "ValorDocto") + money(d, "Juros") - money(d, "Desconto") -
                                     money(d, "VR_SALDO"),
                                 2));
}

void SettlementWorkRows::cds_TabTempCalcFields(db::Dataset &d)
{
    const int customer = field(d, "CodCli").AsInteger();
    if (customer <= 0)
        return;
    const QPair<int, int> key{field(d, "Cod_Emp").AsInteger(), customer};
    auto it = clientes_.constFind(key);
    if (it == clientes_.constEnd()) {
        Cliente c;
        if (const auto nomes = app::NomesCliente(db_, key.first, key.second)) {
            c.nomeFantasia = nomes->fantasia.trimmed();
            c.razaoSocial = nomes->razaoSocial.trimmed();
        }
        it = clientes_.insert(key, c);
    }
    field(d, "Nome_Fantasia").SetValue(it->nomeFantasia);
    field(d, "Razao_Social").SetValue(it->razaoSocial);
}

bool ValidaTipoLiquidacao(db::Dataset &cds_TabTemp)
{
    db::Dataset &d = cds_TabTemp;
    const auto refuse = [](const QString &message) {
        MensagemSistema(message, QStringLiteral("I"));
        return false;
    };
    d.DisableControls();
    struct ControlsBack {
        db::Dataset &rows;
        ~ControlsBack() { rows.EnableControls(); }
    } controlsBack{d};
    const db::Bookmark start = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next()) {
        const QString tipoLiq = field(d, "TIPOLIQ").AsString().trimmed();
        if (tipoLiq == liqTotal())
            continue;
        if (field(d, "DT_VENCTO_TRANSP").IsNull())
            return refuse(QStringLiteral("Informe a Vecto do Saldo"));
        const bool noBalance = field(d, "VR_SALDO").IsNull();
        const double balance = money(d, "VR_SALDO");
        if (tipoLiq == liqParcialMais() && (noBalance || balance > 0))
            return refuse(
                QStringLiteral("O valor do saldo não pode ser positivo ou está em branco"));
        if (tipoLiq == liqParcialMenos() && (noBalance || balance < 0))
            return refuse(
                QStringLiteral("O valor do saldo não pode ser negativo ou está em branco"));
        const double accounted =
            money(d, "ValorPago") - money(d, "Desconto") + money(d, "Juros") + balance;
        if (ArredondaValor(accounted, 2) != ArredondaValor(money(d, "ValorDocto"), 2))
            return refuse(QStringLiteral("Existe diferença entre o Valor Recebido."));
    }
    if (d.BookmarkValid(start))
        d.GotoBookmark(start);
    return true;
}

} // namespace tarvo::receivables
