#include "purchasing/ui/consultas_compras.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_forn.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

std::optional<ProdutoEscolhido>
EscolheProduto(db::Database &db, std::unique_ptr<stock::Tdm_est> &proprio, QWidget *parent)
{
    stock::Tdm_est *est = stock::programStockModule();
    if (!est) {
        if (!proprio)
            proprio = std::make_unique<stock::Tdm_est>(db);
        est = proprio.get();
    }
    if (!stock::TF_consProd::SelecionaProduto(*est, parent))
        return std::nullopt;
    return ProdutoEscolhido{est->tbProd.FieldByName(u"COD_PROD"_s).AsInteger(),
                            est->tbProd.FieldByName(u"DESCRICAO"_s).AsString()};
}

std::optional<FornecedorEscolhido> EscolheFornecedor(db::Database &db, QWidget *parent,
                                                     bool soAtivos)
{
    db::Dataset lista(db);
    lista.setSql(soAtivos ? u"SELECT COD_FORN, RAZAO_SOCIAL, FANTASIA, CNPJ FROM TFORNECEDOR WHERE "
                            "COD_EMP = ? AND ATIVO = 'S' ORDER BY FANTASIA"_s
                          : u"SELECT COD_FORN, RAZAO_SOCIAL, FANTASIA, CNPJ FROM TFORNECEDOR WHERE "
                            "COD_EMP = ? ORDER BY FANTASIA"_s);
    lista.setParams({db::currentCompany()});
    lista.Open();
    stock::TF_consForn consulta(lista, parent);
    if (consulta.exec() != QDialog::Accepted || lista.IsEmpty())
        return std::nullopt;
    return FornecedorEscolhido{lista.FieldByName(u"COD_FORN"_s).AsInteger(),
                               lista.FieldByName(u"RAZAO_SOCIAL"_s).AsString(),
                               lista.FieldByName(u"FANTASIA"_s).AsString()};
}

int ProdutoPorCodigoExibicao(db::Database &db, int empresa, const QString &codigo)
{
    const QString texto = codigo.trimmed();
    const int interno = stock::RetornaCodigoProdutoInterno(db, empresa, texto);
    if (interno <= 0 || stock::RetornaCodigoProdutoExibicao(db, empresa, interno) != texto)
        return 0;
    return db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                     {empresa, interno})
                       .toInt() > 0
               ? interno
               : 0;
}

namespace {

std::optional<QStringList> linhaAparada(QSqlQuery &q)
{
    if (!q.next())
        return std::nullopt;
    QStringList valores;
    for (int i = 0; i < q.record().count(); ++i)
        valores << q.value(i).toString().trimmed();
    return valores;
}

} // namespace

std::optional<QStringList> LeFornecedor(db::Database &db, int empresa, int fornecedor)
{
    QSqlQuery q = db.exec(u"SELECT F.RAZAO_SOCIAL, F.FANTASIA, F.CNPJ, F.VENDEDOR, F.EMAIL, "
                          "C.DESCRICAO, F.UF FROM TFORNECEDOR F "
                          "LEFT JOIN TCIDADES C ON C.COD_EMP = F.COD_EMP AND C.COD_CID = F.CIDADE "
                          "WHERE F.COD_EMP = ? AND F.COD_FORN = ?"_s,
                          {empresa, fornecedor});
    return linhaAparada(q);
}

std::optional<QStringList> LeContatoFornecedor(db::Database &db, int empresa, int fornecedor)
{
    QSqlQuery q = db.exec(u"SELECT RAZAO_SOCIAL, VENDEDOR, EMAIL, TELEFONES FROM TFORNECEDOR "
                          "WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                          {empresa, fornecedor});
    if (!q.next())
        return std::nullopt;
    return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString()};
}

std::optional<QStringList> LeProduto(db::Database &db, int empresa, int produto)
{
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, PROCODBAR, UNID, FATOR, FATORUN, PE_QTD, PE_UNID, "
                          "PROCODBARPE FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                          {empresa, produto});
    return linhaAparada(q);
}

db::RowSet LinhasDoDataset(db::Dataset &d)
{
    db::RowSet rs;
    for (int i = 0; i < d.FieldCount(); ++i)
        rs.columns << d.Fields(i).FieldName().toUpper();
    for (d.First(); !d.Eof(); d.Next()) {
        QVariantList row;
        for (int i = 0; i < d.FieldCount(); ++i)
            row << d.Fields(i).Value();
        rs.rows << row;
    }
    d.First();
    return rs;
}

EsperaRelatorio::EsperaRelatorio(QLabel *painel) : painel_(painel)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

EsperaRelatorio::~EsperaRelatorio()
{
    QApplication::restoreOverrideCursor();
    if (painel_)
        painel_->clear();
}

QWidget *AbrePedidoCompra(db::Database &db, int empresa, int pedido)
{
    auto *janela = new TfrmPed_Compra(db);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->move(20, 10);
    janela->show();
    janela->ckbTodosRegistros->setChecked(true);
    janela->PesquisaPedidos();
    janela->modulo().adodtsPed_Compra.Locate(u"COD_EMP;COD_PED"_s, QVariantList{empresa, pedido});
    return janela;
}

} // namespace tarvo::purchasing
