// The adjustment's product link: the search of a received item's product, the product loaded
// into the edits (or chosen in the product search windows), the counterpart entry CFOP and the
// tax edits reloaded after a product change.

#include "receipt/entrada/ajuste_item_entrada.h"
#include "receipt/entrada/ajuste_item_entrada_campos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

// The lowest product code the statement returns; 0 for none. Taken here rather than by an
// ORDER BY, which could walk the product table in its key order.
int menorProduto(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    int menor = 0;
    while (q.next()) {
        const int p = q.value(0).toInt();
        if (p > 0 && (menor == 0 || p < menor))
            menor = p;
    }
    return menor;
}

bool metodoAtivo(int tipo, int metodo)
{
    return tipo == 0 || tipo == metodo;
}

} // namespace

int LocalizaProdutoRecebido(db::Database &db, int empresa, int tipoVinculo, int filial,
                            const QString &codigoEmitente, const QString &barras,
                            const QString &parceiro, const QString &descricao)
{
    // Every method reads the current company's rows only.
    int achado = 0;
    if (!parceiro.trimmed().isEmpty() && metodoAtivo(tipoVinculo, 1))
        achado = menorProduto(db,
                              QStringLiteral("SELECT COD_PROD FROM CC_REL_PROD_FORN WHERE COD_EMP"
                                             " = ? AND COD_DIV = ? AND COD_PROD_FORN = ? AND "
                                             "COD_FORN = ?"),
                              {empresa, filial, codigoEmitente, parceiro.trimmed().toInt()});
    if (achado == 0 && !barras.isEmpty() && metodoAtivo(tipoVinculo, 2))
        achado = menorProduto(db,
                              QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                             " AND PROCODBAR = ?"),
                              {empresa, barras});
    if (achado == 0 && metodoAtivo(tipoVinculo, 3))
        achado = menorProduto(db,
                              QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                             " AND COD_AUX = ?"),
                              {empresa, codigoEmitente});
    if (achado == 0 && metodoAtivo(tipoVinculo, 4))
        achado = menorProduto(db,
                              QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ?"
                                             " AND DESCRICAO = ?"),
                              {empresa, QString(descricao).remove(QLatin1Char('"'))});
    return achado;
}

int AjusteItemEntrada::LocalizaProdutoItem(bool carrega, int filial,
                                           const QString &codigoEmitente, const QString &barras,
                                           const QString &parceiro, const QString &descricao)
{
    NFeEntrada &r = recebimento_;
    const int achado =
        LocalizaProdutoRecebido(r.db(), r.empresa(), r.parametros.TIPO_VINC_PROD_EDI, filial,
                                codigoEmitente, barras, parceiro, descricao);
    if (achado == 0) {
        AplicaCFOPContraPartida(item().CFOP);
        CarregaDadosFiscaisItem();
        return 0;
    }
    if (carrega)
        CarregaProdutoItem(QString::number(achado));
    return achado;
}

void AjusteItemEntrada::mostraProduto(int codigo, const QString &descricao,
                                      const QString &unidade, const QVariant &tipoFiscal)
{
    ItemXMLEntrada &i = item();
    if (recebimento_.ProdutoAtual != QString::number(codigo))
        i.PESQ_TRIB = QStringLiteral("N");
    if (!i.TIPO_INF_FISCAL && !tipoFiscal.isNull() && !tipoFiscal.toString().trimmed().isEmpty())
        i.TIPO_INF_FISCAL = tipoFiscal.toString().trimmed().toInt();
    edtCodProd = QString::number(codigo);
    edtDescricao = descricao.trimmed();
    dblckUnd = unidadeCarregada_ = unidade.trimmed();
}

bool AjusteItemEntrada::CarregaProdutoItem(const QString &codigo)
{
    NFeEntrada &r = recebimento_;
    const QString texto = codigo.trimmed();
    const bool pesquisa = texto.isEmpty() || texto == QLatin1String("0");
    const int escolhido =
        pesquisa ? (pesquisaProduto ? pesquisaProduto(buscaProduto_ == QLatin1String("C")) : 0)
                 : texto.toInt();
    if (pesquisa && escolhido <= 0)
        return false;
    QSqlQuery q = r.db().exec(QStringLiteral("SELECT COD_PROD, DESCRICAO, UNID, TIPO_INF_FISC "
                                             "FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                              {r.empresa(), escolhido});
    if (!q.next()) {
        falha(QStringLiteral("Produto não cadastrado!"), "edtCodProd");
        return false;
    }
    ItemXMLEntrada &i = item();
    const QString produto = q.value(0).toString();
    if (pesquisa) {
        // What the search window hands back; the product state stays the last one loaded.
        mostraProduto(escolhido, q.value(1).toString(), q.value(2).toString(), q.value(3));
        AplicaCFOPContraPartida(i.CFOP);
        CarregaDadosFiscaisItem();
        focoSugerido = QStringLiteral("edtQtdProdCad");
        return true;
    }
    if (r.ProdutoAtual != produto)
        i.PESQ_TRIB = QStringLiteral("N");
    r.ProdutoAtual = produto;
    r.VrUnitAtual = numCampo(i.VrUnit);
    r.QtdAtual = numCampo(i.Qtd);
    r.VrTotalAtual = r.VrUnitAtual * r.QtdAtual - i.vDesc.value_or(0);
    r.UnidadeProdutoAtual = q.value(2).toString().trimmed();
    mostraProduto(escolhido, q.value(1).toString(), q.value(2).toString(), q.value(3));
    AplicaCFOPContraPartida(i.CFOP);
    CarregaDadosFiscaisItem();
    SaiVlrProdCad();
    return true;
}

void AjusteItemEntrada::aplicaTributacaoDoProduto(int produto)
{
    ItemXMLEntrada &i = item();
    if (i.TIPO_INF_FISCAL.value_or(0) != 1 || produto <= 0 || i.PESQ_TRIB != QLatin1String("N") ||
        recebimento_.parametros.ORIGEM_TRIB_EDI != 1)
        return;
    // The rules read the product from the item; the link itself is written by the save.
    const int vinculado = i.ProdutoVinc;
    i.ProdutoVinc = produto;
    recebimento_.AplicaTributacaoProduto(i);
    i.ProdutoVinc = vinculado;
    recarregaTributos();
    SaiAliqICMS();
    SaiAliqIPI();
    SaiAliqPIS();
    SaiAliqCOFINS();
}

void AjusteItemEntrada::SaiCodProd()
{
    if (!JanelaPronta)
        return;
    const QString codigo = edtCodProd.trimmed();
    if (!CarregaProdutoItem(codigo))
        return;
    aplicaTributacaoDoProduto(codigo.toInt());
}

void AjusteItemEntrada::PesquisaProduto()
{
    if (!CarregaProdutoItem(QString()))
        return;
    aplicaTributacaoDoProduto(edtCodProd.trimmed().toInt());
}

void AjusteItemEntrada::AplicaCFOPContraPartida(const QString &cfopDocumento)
{
    NFeEntrada &r = recebimento_;
    const ItemXMLEntrada &i = item();
    if (i.PESQ_CFOP_ContraPartida != QLatin1String("N") || i.PESQ_TRIB != QLatin1String("N"))
        return;
    const QString contraPartida = r.CFOPContraPartida(cfopDocumento);
    // Cleared when there is none, so the next item is never offered this one's.
    r.CFOPContraPartidaSugerido = contraPartida;
    cfopItem = contraPartida.isEmpty() ? r.cfop.trimmed() : contraPartida;
}

void AjusteItemEntrada::CarregaDadosFiscaisItem()
{
    // Only a product the clerk changed reloads them: the opening keeps the item's figures.
    if (!JanelaPronta || recebimento_.ModoImportacao)
        return;
    const ItemXMLEntrada &i = item();
    edtRedBCICMS = edtAliqICMS = txtCampo(0.0);
    edtIVA = txtCampo(i.pIVA);
    edtAliqInt = txtCampo(i.AliqInt);
    edtRedBCST = txtCampo(i.RedBCST);
    if (!recebimento_.CFOPContraPartidaSugerido.isEmpty())
        cfopItem = recebimento_.CFOPContraPartidaSugerido;
    dblckCST = cstDoPicker(i.CST);
}

} // namespace tarvo::receipt
