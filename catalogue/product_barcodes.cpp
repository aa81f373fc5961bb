#include "catalogue/product_barcodes.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QSqlQuery>

#include <cstring>

namespace tarvo::catalogue {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

struct Coluna {
    const char *nome;
    const char *titulo; // empty: hidden
};

constexpr Coluna colunas[] = {
    {"COD_EMP", ""},
    {"COD_PROD", ""},
    {"COD_BARRAS", "Código do Produto"},
    {"FATOR", "Fator"},
    {"UNID", "Unidade"},
    {"TRIB_NFE", "Tributa NFe (Unid. Com.)"},
    {"TIPO_CALC", "Tipo Cálculo NFe (Unid. Com.)"},
    {"UTILIZA_NEOGRID", "Utilização Neogrid"},
};

QString flag(const QVariant &value)
{
    return value.toString().trimmed();
}

QString informe(const QString &message)
{
    MensagemSistema(message, QStringLiteral("I"));
    return message;
}

} // namespace

QString tabelaCodigosBarras()
{
    return QStringLiteral("CE_PRODUTOS_COD_BARRAS");
}

QString msgCodigoFatorUnidadeDuplicados()
{
    return u8("Código de barras, fator e unidade já cadastrados!");
}

QString msgInformeCodigoBarras()
{
    return u8("Informe o Código de Barras.");
}

QString msgInformeFator()
{
    return u8("Informe o Fator.");
}

QString msgInformeUnidade()
{
    return u8("Informe a Unidade.");
}

QString msgCodigoBarrasEmOutroProduto(int product, const QString &description)
{
    return u8("Código de Barras já cadastrado no produto: ") + QString::number(product) +
           QLatin1Char('-') + description + QLatin1Char('.');
}

QString msgMaisDeUmNeogrid()
{
    return u8("Não é permitido gravar mais de um cadastro de Múltiplas Unidades para utilização "
              "Neogrid!");
}

QString msgInformeCodigoAlfanumerico()
{
    return u8("Informe o códido de produto alfanumérico !");
}

QString msgCodigoAlfanumericoEmUso(int product)
{
    return u8("Código do produto alfanumérico já informado no cadastro de produto:") +
           QString::number(product);
}

QString msgErroPesquisaCodigosBarras(const QString &original)
{
    return u8("Erro ao pesquisar Códigos de Barras Auxiliares. Msg Orig.: ") + original;
}

QString msgAjudaGS1()
{
    return u8("Licença GS1 Brasil da empresa que gerou o código de barras do produto. \n"
              "Este código é o prefixo do GTIN(EAN) do produto (GTIN8, GTIN12, GTIN13 e GTIN14), "
              "podendo variar seu tamanho de acordo com a licença adquirida junto a GS1 Brasil.\n\n"
              "Utilização no sistema: impressão de etiqueta GS1-128, compondo o código SSCC "
              "(Código de série da unidade logística)");
}

// --- The product's list.

CodigosBarrasProduto::CodigosBarrasProduto(db::Database &db, db::Dataset &rows)
    : db_(db), rows_(rows)
{
    rows_.setDatabase(&db_);
    rows_.setUpdateTable(tabelaCodigosBarras());
    rows_.SetCachedUpdates(true);
    rows_.AfterOpen = [](db::Dataset &opened) {
        for (const Coluna &c : colunas) {
            if (db::Field *field = opened.FindField(QLatin1String(c.nome))) {
                const bool shown = std::strlen(c.titulo) > 0;
                field->SetVisible(shown);
                if (shown)
                    field->SetDisplayLabel(u8(c.titulo));
            }
        }
    };
    rows_.BeforePost = [this](db::Dataset &posting) { antesDeGravar(posting); };
}

CodigosBarrasProduto::~CodigosBarrasProduto()
{
    rows_.BeforePost = nullptr;
    rows_.AfterOpen = nullptr;
}

bool CodigosBarrasProduto::CarregaCodigosBarras(int company, int product)
{
    empresa = company;
    produto = product;
    if (rows_.Active() && !rows_.IsEmpty() && rows_.State() == db::DatasetState::Browse &&
        rows_.FieldByName(QStringLiteral("COD_PROD")).AsInteger() == product)
        return true;
    try {
        rows_.Close();
        rows_.setSql(QStringLiteral(
            "SELECT COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID, TRIB_NFE, TIPO_CALC, "
            "UTILIZA_NEOGRID FROM CE_PRODUTOS_COD_BARRAS WHERE COD_EMP = ? AND COD_PROD = ? "
            "ORDER BY COD_BARRAS, FATOR, UNID"));
        rows_.setParams({company, product});
        rows_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(msgErroPesquisaCodigosBarras(QString::fromUtf8(e.what())),
                        QStringLiteral("E"));
        return false;
    }
    return true;
}

void CodigosBarrasProduto::recusa(const QString &message)
{
    informe(message);
    if (aoRecusar)
        aoRecusar();
    db::Abort();
}

void CodigosBarrasProduto::antesDeGravar(db::Dataset &rows)
{
    // Rows were checked when typed; stamping the final key at the save is no new input.
    if (carimbando_)
        return;
    db::Field &code = rows.FieldByName(QStringLiteral("COD_BARRAS"));
    db::Field &factor = rows.FieldByName(QStringLiteral("FATOR"));
    db::Field &unit = rows.FieldByName(QStringLiteral("UNID"));

    // A second row with the same code, factor and unit; the row being inserted is not stored
    // yet, so every stored row of the list is another one.
    if (rows.State() == db::DatasetState::Insert) {
        const int current = rows.currentViewRow();
        for (int row = 0; row < rows.viewRowCount(); ++row) {
            if (row == current)
                continue;
            if (rows.valueAt(row, code).toString() == code.AsString() &&
                rows.valueAt(row, factor).toDouble() == factor.AsFloat() &&
                rows.valueAt(row, unit).toString() == unit.AsString())
                recusa(msgCodigoFatorUnidadeDuplicados());
        }
    }

    db::Field &calc = rows.FieldByName(QStringLiteral("TIPO_CALC"));
    if (flag(calc.Value()).isEmpty())
        calc.SetValue(QStringLiteral("D"));
    db::Field &nfe = rows.FieldByName(QStringLiteral("TRIB_NFE"));
    if (flag(nfe.Value()).isEmpty())
        nfe.SetValue(QStringLiteral("N"));

    const QString typed = code.AsString().trimmed();
    if (typed.isEmpty())
        recusa(msgInformeCodigoBarras());
    if (!(factor.AsFloat() > 0))
        recusa(msgInformeFator());
    if (unit.AsString().trimmed().isEmpty())
        recusa(msgInformeUnidade());

    // The product's own internal code repeated with a conversion unit.
    if (typed == QString::number(produto))
        return;

    QVariant searchMode =
        db_.scalar(QStringLiteral("SELECT MAX(TIPO_PESQ_PROD) FROM VD_PARAMETRO"));
    const int mode = searchMode.isNull() ? 0 : searchMode.toInt();
    const bool duplicatesEan =
        flag(db_.scalar(QStringLiteral("SELECT MAX(HAB_CAD_DUP_EAN) FROM CE_PARAMETRO"))) !=
        QLatin1String("N");
    if (mode == 1 || (mode == 0 && !duplicatesEan)) {
        QSqlQuery main = db_.exec(
            QStringLiteral("SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE TRIM(PROCODBAR) = ? "
                           "OR TRIM(PROCODBARPE) = ? ORDER BY COD_EMP, COD_PROD"),
            {typed, typed});
        if (main.next()) {
            const QString message =
                msgCodigoBarrasEmOutroProduto(main.value(0).toInt(), main.value(1).toString());
            main.finish();
            recusa(message);
        }
    }

    QString sql = QStringLiteral(
        "SELECT P.COD_PROD, P.DESCRICAO FROM CE_PRODUTOS_COD_BARRAS B JOIN CE_PRODUTOS P ON "
        "P.COD_EMP = B.COD_EMP AND P.COD_PROD = B.COD_PROD WHERE TRIM(B.COD_BARRAS) = ?");
    QVariantList params{typed};
    if (produto > 0) {
        sql += QStringLiteral(" AND B.COD_PROD <> ?");
        params << produto;
    }
    sql += QStringLiteral(" ORDER BY P.COD_EMP, P.COD_PROD");
    QSqlQuery aux = db_.exec(sql, params);
    if (aux.next()) {
        const QString message =
            msgCodigoBarrasEmOutroProduto(aux.value(0).toInt(), aux.value(1).toString());
        aux.finish();
        recusa(message);
    }
}

bool CodigosBarrasProduto::ValidaUnidadesNeogrid()
{
    if (!rows_.Active())
        return true;
    const db::Field &neogrid = rows_.FieldByName(QStringLiteral("UTILIZA_NEOGRID"));
    int marked = 0;
    for (int row = 0; row < rows_.viewRowCount(); ++row) {
        if (flag(rows_.valueAt(row, neogrid)) == QLatin1String("S"))
            ++marked;
    }
    if (marked >= 2) {
        MensagemSistema(msgMaisDeUmNeogrid(), QStringLiteral("E"));
        if (aoRecusar)
            aoRecusar();
        return false;
    }
    return true;
}

bool CodigosBarrasProduto::PostaPendente()
{
    if (!rows_.Active() ||
        (rows_.State() != db::DatasetState::Insert && rows_.State() != db::DatasetState::Edit))
        return true;
    try {
        rows_.Post();
    } catch (const db::AbortError &) {
        return false;
    }
    return true;
}

void CodigosBarrasProduto::GravaCodigosBarras(int company, int product)
{
    if (!rows_.Active())
        return;
    if (!PostaPendente())
        db::Abort();
    empresa = company;
    produto = product;
    carimbando_ = true;
    try {
        for (rows_.First(); !rows_.Eof(); rows_.Next()) {
            if (rows_.FieldByName(QStringLiteral("COD_EMP")).AsInteger() == company &&
                rows_.FieldByName(QStringLiteral("COD_PROD")).AsInteger() == product)
                continue;
            rows_.Edit();
            rows_.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
            rows_.FieldByName(QStringLiteral("COD_PROD")).SetValue(product);
            rows_.Post();
        }
        carimbando_ = false;
    } catch (...) {
        carimbando_ = false;
        throw;
    }
    rows_.ApplyUpdates();
}

void CodigosBarrasProduto::Descarta()
{
    if (!rows_.Active())
        return;
    if (rows_.State() != db::DatasetState::Browse)
        rows_.Cancel();
    rows_.CancelUpdates();
}

// --- The alphanumeric code.

bool ValidaCodigoAlfanumerico(db::Database &db, int company, int produtoAlterado,
                              const QString &digitado, const QString &codBarras, QString &codigo,
                              QString &recusa)
{
    codigo = digitado.trimmed();
    recusa.clear();
    const bool required =
        flag(db.scalar(QStringLiteral("SELECT CONSIDERA_CODPROD_ALFANUMERICO FROM NF_PARAMETROS "
                                      "WHERE COD_EMP = ?"),
                       {company})) == QLatin1String("S");
    if (!required) {
        if (codigo.isEmpty() || codigo == QLatin1String("0"))
            codigo = codBarras;
        return true;
    }
    auto refuse = [&](const QString &message) {
        recusa = message;
        return false;
    };
    if (codigo.isEmpty())
        return refuse(msgInformeCodigoAlfanumerico());
    QString sql = QStringLiteral(
        "SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD_STRING = ?");
    QVariantList params{company, codigo};
    if (produtoAlterado > 0) {
        sql += QStringLiteral(" AND COD_PROD <> ?");
        params << produtoAlterado;
    }
    const QVariant other = db.scalar(sql, params);
    if (!other.isNull())
        return refuse(msgCodigoAlfanumericoEmUso(other.toInt()));
    return true;
}

bool ExibeCodigoAlfanumerico(db::Database &db)
{
    return flag(db.scalar(QStringLiteral("SELECT MAX(EXIBE_COD_PROD_ALFANUMERICO) FROM "
                                         "CE_PARAMETRO"))) != QLatin1String("N");
}

} // namespace tarvo::catalogue
