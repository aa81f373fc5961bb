/*
 * Queries and maintains the links between customers and the products they may buy, for a window
 * that owns the datasets. The opening functions close a dataset, give it its values, reopen it and
 * then dress the fields for the grid; that order matters because the field settings are applied to
 * the fields found after opening. The two checks ask the database directly, and the functions that
 * write wrap their work in a transaction that ends with an explicit commit.
 */
#include "pricing/vinculo_cliente_produto.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>

namespace tarvo::pricing {

namespace {

// Decodes as UTF-8, which the accented captions need.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Sets caption, width and format of a field for the grids. A field the dataset lacks is skipped,
// and a width of 0 or a null format leaves that setting as it was.
void titulo(db::Dataset &d, const char *field, const char *caption, int width = 0,
            const char *format = nullptr)
{
    db::Field *f = d.FindField(S(field));
    if (!f)
        return;
    // The label last: its change is what the grids redraw on.
    if (width > 0)
        f->SetDisplayWidth(width);
    if (format)
        f->SetDisplayFormat(S(format));
    f->SetDisplayLabel(S(caption));
}

void oculta(db::Dataset &d, const char *field)
{
    if (db::Field *f = d.FindField(S(field)))
        f->SetVisible(false);
}

} // namespace

QString sistemaVincCliProd()
{
    return S("Estoques");
}

// Builds the statement and its value list side by side: each added "?" needs its value appended in
// the same order.
void PesquisaClientesVinculados(db::Dataset &clientes, int empresa, CampoVincCliProd campo,
                                const QString &texto, bool semelhanca, bool todos)
{
    // DISTINCT folds a customer linked to several products into one row. The LEFT JOIN keeps
    // customers whose city is not found.
    QString sql = S("SELECT DISTINCT V.COD_EMP, V.COD_CLI, C.NOME_FANTASIA, CI.DESCRICAO,"
                    " C.BAIRRO FROM VD_CLIENTEXPRODUTO V JOIN TCLIENTES C ON C.COD_EMP ="
                    " V.COD_EMP AND C.COD_CLI = V.COD_CLI LEFT JOIN TCIDADES CI ON CI.COD_EMP ="
                    " C.COD_EMP AND CI.COD_CID = C.CIDADE WHERE V.COD_EMP = ?");
    QVariantList values{empresa};
    if (!todos) {
        const QString t = texto.trimmed();
        if (campo == CampoVincCliProd::Codigo) {
            if (semelhanca) {
                sql += S(" AND CAST(V.COD_CLI AS VARCHAR(12))") + db::likeOperator();
                // Compared as text, so "12" finds 12, 112 and 1205.
                values << db::likeContains(t);
            } else {
                bool numero = false;
                const int codigo = t.toInt(&numero);
                sql += S(" AND V.COD_CLI = ?");
                // Text that is not a whole number, such as "12a", searches for code -1 instead of
                // the 0 that toInt returns on failure.
                values << (numero ? codigo : -1);
            }
        } else if (semelhanca) {
            sql += S(" AND C.NOME_FANTASIA") + db::likeOperator();
            values << db::likeContains(t);
        } else {
            sql += S(" AND C.NOME_FANTASIA = ?");
            values << t;
        }
    }
    sql += S(" ORDER BY C.NOME_FANTASIA");
    clientes.Close();
    clientes.setSql(sql);
    clientes.setParams(values);
    clientes.Open();
    oculta(clientes, "COD_EMP");
    oculta(clientes, "CALC_FANTASIA");
    titulo(clientes, "COD_CLI", "Código", 8);
    titulo(clientes, "NOME_FANTASIA", "Nome Fantasia", 30);
    titulo(clientes, "DESCRICAO", "Cidade", 30);
    titulo(clientes, "BAIRRO", "Bairro", 40);
}

// The dataset must already carry a statement with the parameters PCOD_EMP and PCOD_CLI; only their
// values change here.
void AbreVinculosCliente(db::Dataset &vinculos, int empresa, int cliente)
{
    vinculos.Close();
    vinculos.ParamByName(S("PCOD_EMP")).SetValue(empresa);
    vinculos.ParamByName(S("PCOD_CLI")).SetValue(cliente);
    vinculos.Open();
    oculta(vinculos, "COD_EMP");
    oculta(vinculos, "COD_CLI");
    oculta(vinculos, "CALC_EXPAND");
    titulo(vinculos, "COD_PROD", "Código", 8);
    titulo(vinculos, "CALC_DESCRICAO", "Descrição", 60);
    titulo(vinculos, "CALC_VR_COMPRA", "Vr. Compra", 12, "#,##0.00");
    titulo(vinculos, "CALC_PERC_LUCRO", "Lucro (%)", 10, "#,##0.00");
    titulo(vinculos, "CALC_VR_TOTAL", "Vr.Venda", 12, "#,##0.00");
    titulo(vinculos, "CALC_QTD_ITENS", "Qtd. Itens", 8);
}

void AbreComponentesProduto(db::Dataset &componentes, int empresa, int produto)
{
    componentes.Close();
    componentes.ParamByName(S("PCOD_EMP")).SetValue(empresa);
    componentes.ParamByName(S("PCOD_PROD")).SetValue(produto);
    componentes.Open();
    titulo(componentes, "COD_COMPONENTE", "Código", 8);
    titulo(componentes, "DESCRICAO", "Descrição", 50);
    titulo(componentes, "QTD_COMPONENTE", "Qtd.", 10, "#,##0.000");
    titulo(componentes, "UNID", "Unid.", 5);
    titulo(componentes, "VR_VENDA", "Vr. Venda", 12, "#,##0.00");
}

bool ProdutoTemArvore(db::Database &db, int empresa, int produto)
{
    // One row is enough to answer, so the search stops at the first component.
    return !db.scalar(S("SELECT COD_COMPONENTE FROM CE_ARVOREPRODUTOS WHERE COD_EMP = ? AND"
                        " COD_PROD = ? LIMIT 1"),
                      {empresa, produto})
                .isNull();
}

bool ProdutoVinculado(db::Database &db, int empresa, int cliente, int produto)
{
    return !db.scalar(S("SELECT COD_PROD FROM VD_CLIENTEXPRODUTO WHERE COD_EMP = ? AND"
                        " COD_CLI = ? AND COD_PROD = ?"),
                      {empresa, cliente, produto})
                .isNull();
}

int ExcluiVinculosCliente(db::Database &db, int empresa, int cliente)
{
    db::Transaction tx(db);
    QSqlQuery q = db.exec(S("DELETE FROM VD_CLIENTEXPRODUTO WHERE COD_EMP = ? AND COD_CLI = ?"),
                          {empresa, cliente});
    // Read from the query just run; it becomes the return value after the commit.
    const int removidos = q.numRowsAffected();
    tx.commit();
    return removidos;
}

void GravaVinculoProduto(db::Dataset &itens)
{
    // The transaction is opened on the dataset's own database, which must be set since the pointer
    // is dereferenced, so the posted row and the commit share a connection.
    db::Transaction tx(*itens.database());
    itens.Post();
    tx.commit();
}

void ExcluiVinculoProduto(db::Dataset &itens)
{
    db::Transaction tx(*itens.database());
    itens.Delete();
    tx.commit();
}

} // namespace tarvo::pricing
