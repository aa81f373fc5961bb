#pragma once

// Inside the order save (gravacao_pedido.cpp, with the rewrite of an existing order in
// gravacao_pedido_existente.cpp): the save's state and steps. Not for other units.

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/core/messages.h"
#include "framework/db/transaction.h"
#include "invoicing/tributos_pedido.h"
#include "receivables/tdm_crp.h"
#include "sales/escritores_pedido.h"
#include "sales/finalizacao_itens_pedido.h"
#include "sales/gravacao_pedido.h"
#include "sales/item_pedido.h"
#include "sales/order_item_products.h"
#include "sales/parametros_venda.h"
#include "sales/totais_pedido.h"
#include "stock/lot_rules.h"

#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvo::sales::gravacao {

using namespace Qt::StringLiterals;

// A step failed: the save rolls back and reports `mensagem` for the order text `pedido`.
struct FalhaPasso {
    QString mensagem;
    QString pedido;
};

// The customer's credit, checked again under its lock, refused the order.
struct CreditoRecusado {
    QString motivo;
};

// The text of a routine that reported its own failure and stopped.
inline const QString kAbortado = u"Operation aborted"_s;

inline QString flagDe(const QVariant &v)
{
    return v.toString().trimmed().toUpper();
}

// The sales parameters the save reads, once per save.
struct ParametrosGravacao {
    QString TIPOFORMPED;
    QString HAB_SEPARAUTOMAT;
    QString HABDESAB_TIPO_LIBERACAO;
    QString HAB_PESO_POR_VOLUME;
    QString CALCAUTVOLUME_CXAPALET;
    QString IMPPEDVENFIN;
    int QTD_ITEM_PED = 0;
    bool custoPorFilial = false; // CE_PARAMETRO.HAB_CUSTOPORFILIAL
    ParametrosFinalizacaoItens itens;

    static ParametrosGravacao le(db::Database &db, int company)
    {
        ParametrosGravacao p;
        const ParametrosVenda v = ParametrosVenda::le(db);
        p.TIPOFORMPED = flagDe(v.TIPOFORMPED);
        p.HAB_SEPARAUTOMAT = flagDe(v.HAB_SEPARAUTOMAT);
        p.HABDESAB_TIPO_LIBERACAO = flagDe(v.HABDESAB_TIPO_LIBERACAO);
        p.HAB_PESO_POR_VOLUME = flagDe(v.HAB_PESO_POR_VOLUME);
        p.CALCAUTVOLUME_CXAPALET = flagDe(v.CALCAUTVOLUME_CXAPALET);
        p.IMPPEDVENFIN = flagDe(v.IMPPEDVENFIN);
        p.QTD_ITEM_PED = v.QTD_ITEM_PED;
        p.custoPorFilial =
            flagDe(db.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s)) == u"S"_s;
        p.itens = ParametrosFinalizacaoItens::le(db, company);
        return p;
    }
    bool formulario(const char *tipo) const { return TIPOFORMPED == QLatin1String(tipo); }
};

class Gravacao {
public:
    explicit Gravacao(ContextoGravacaoPedido &ctx);

    ResultadoGravacaoPedido executa();

private:
    // --- steps
    bool prepara();
    void gravaNovo();
    void gravaExistente();
    // The save's transaction and the boxes that wait for its end, begun and ended together.
    void abreTransacao();
    void encerraTransacao();
    void abreOrdem();
    void gravaItemNovo();
    void fechaOrdem(bool final);
    void gravaItemExistente();
    void depoisDoCommit();

    // --- pieces
    void passo(const QString &prefixo, const QString &pedido, const QString &rastro,
               const std::function<void()> &body);
    void rastro(const QString &step);
    QString codPedTexto() const { return ped_.FieldByName(u"COD_PED"_s).AsString(); }
    QString numeroTexto() const { return QString::number(numero_); }
    int empresa() const { return ped_.FieldByName(u"COD_EMP"_s).AsInteger(); }
    int produto() const { return itens_.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt(); }
    bool situacao(const char *s) const
    {
        return flagDe(ped_.FieldByName(u"SITUACAO"_s).Value()) == QLatin1String(s);
    }
    bool itemCancelado() const
    {
        return flagDe(itens_.FieldByName(u"CANCELADO"_s).Value()) == u"S"_s;
    }
    bool habVenda() const { return flagDe(movto_.HAB_VENDA) == u"S"_s; }
    void setHeader(const char *field, const QVariant &value);
    void setItem(const char *field, const QVariant &value);
    void comissoesItem();
    // The freight shares of every item (FretesItens), taken in order by freteDoItem.
    void rateiaFrete();
    double freteDoItem();
    void injetaItemComDependentes();
    void ultimoPreco();
    void leNegociacoes();
    void encerraNegociacao();
    // The stock rows of every item the save moves, locked in code order before the first.
    void travaEstoque();
    void estoqueItem();
    void distribuiLotesAutomaticos();
    QList<std::pair<int, double>> lotesEscolhidos();
    void verificaTrava();
    void confereCredito();
    void reescreveCabecalho();
    void atualizaTotais(const QString &prefixo, const QString &rastroNome, bool existente);
    void abreCondicao();
    void geraTituloReceber(const QString &marcaNumero);
    void verbaComercial(const QString &prefixo);
    void calculaComissaoMargem();
    void baixaSaldoEtiquetas();
    void statusFaturamento(const QString &pedido);
    void despesaDesconto(const QString &prefixo, const QString &pedido);
    void leContextoTributos();
    void leContextoTributosPedido();

    ContextoGravacaoPedido &ctx_;
    Tdm_venda &dm_;
    db::Database &db_;
    db::Dataset &ped_;
    db::Dataset &itens_;
    receivables::Tdm_crp crp_;
    db::Dataset cpg_;
    db::Dataset cpgItens_;
    ParametrosGravacao p_;
    TipoMovimentoPedido movto_;
    RegrasTotaisPedido regras_;
    // Boxes a rule shows while the save's transaction holds the order (the window's address
    // reload, the freight read) wait until the transaction has ended. Declared before tx_ so
    // that they come after its rollback too.
    std::optional<MensagensAdiadas> adiadas_;
    std::optional<db::Transaction> tx_;
    // The order's products, read together for the items' invoicing tolerances.
    OrderItemProducts produtos_;
    // What the items' tax rows share, read once before the items are written.
    std::optional<invoicing::ContextoTributosPedido> tributos_;
    // The customer's open price negotiations of the order's products, read once per save.
    std::optional<NegociacoesPrecoPedido> negociacoes_;
    QString usuario_;
    QString apelido_;
    int codUsuario_ = 0;
    bool novo_ = false;
    bool confereCredito_ = false;
    int numero_ = 0;
    int contador_ = 0;
    int itensOrdem_ = 0;
    QList<ItemPedido> ordem_; // the items of the order being written
    // The order's items without chosen lots, spread over their products' lots all at once.
    QList<stock::ItemLotesValidade> lotesAutomaticos_;
    QString statusItens_ = u"A"_s;
    double comissaoMargem_ = 0;
    double descontoOrdem_ = 0;
    double valorRecalculado_ = 0;
    std::vector<double> fretes_;
    std::size_t freteItem_ = 0;
    bool geraUA_ = false;
    QString transacaoEstoque_;
    QList<int> finalizados_;
    QStringList gerados_;
};

} // namespace tarvo::sales::gravacao
