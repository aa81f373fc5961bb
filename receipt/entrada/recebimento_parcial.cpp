#include "receipt/entrada/recebimento_parcial.h"

#include "commercial/payment_terms.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/cotacao.h"
#include "receipt/entrada/nfe_entrada.h"
#include "receipt/recebimento_compras_routines.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace tarvo::receipt {

namespace {

QString S(const char *t)
{
    return QString::fromUtf8(t);
}

const QString kMarcador = QStringLiteral("Gerado novo pedido de compra: ");

// A balance to move into a new order (cdsNovoPedido).
struct NovaLinhaPedido {
    int PED_ANTIGO = 0;
    int ITEM_ANTIGO = 0; // the source line (0: found by product)
    int COD_PROD = 0;
    double QTD = 0;
    double VR_UNIT = 0;
    QString UNID;
    QString OBS;
};

// A line of a linked order as read under lock.
struct LinhaOrigem {
    int ITEM = 0;
    int COD_PROD = 0;
    double QTD = 0;
    double VR_UNIT = 0;
    QString UNID;
    QString OBS;
};

// A new order this save made, kept in memory: only this transaction writes to it.
struct NovoPedido {
    int empresa = 0;
    int fornecedor = 0;
    int cpg = 0;
    QDateTime data;
    double valor = 0;
    int ultimoItem = 0;
};

// A step's failure, already with its message.
class FalhaEtapa : public Error {
public:
    using Error::Error;
};

[[noreturn]] void falha(const QString &mensagem, const std::exception &e)
{
    throw FalhaEtapa(mensagem + errorMessage(e));
}

QString semMarcador(QString obs, const QVariant &novoPedido)
{
    if (!novoPedido.isNull()) {
        const QString marca = kMarcador + QString::number(novoPedido.toInt());
        obs.replace(QLatin1Char(' ') + marca, QString());
        obs.replace(marca, QString());
    }
    return obs.trimmed();
}

class GeracaoVinculo {
public:
    GeracaoVinculo(db::Database &db, const VinculoPedidosCompra &vinculo,
                   const QList<ItemNFeVinculo> &itens, int lanc, const OpcoesGravacaoVinculo &op)
        : db_(db), linhas_(vinculo.cdsPedCompra), pedidos_(vinculo.cdsPedidosVinculados),
          itens_(itens), lanc_(lanc), op_(op)
    {
        empresa_ = db::currentCompany();
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        usuario_ = u.name.trimmed();
        // Orders locked in number order, so two desks never wait on each other in a ring.
        std::sort(pedidos_.begin(), pedidos_.end(),
                  [](const PedidoVinculado &a, const PedidoVinculado &b) {
                      return a.COD_PED < b.COD_PED;
                  });
        std::stable_sort(linhas_.begin(), linhas_.end(),
                         [](const LinhaPedCompra &a, const LinhaPedCompra &b) {
                             return a.PEDIDO != b.PEDIDO ? a.PEDIDO < b.PEDIDO : a.ITEM < b.ITEM;
                         });
    }

    void executa()
    {
        agora_ = db_.serverDateTime();
        const ParametrosAceiteCompras params = LeParametrosAceiteCompras(db_);
        considera_ = params.CONSIDERA_PED_EMPROCESSO == u"S";
        travaPedidos();
        if (considera_ || op_.refazParciais)
            DesfazPedidosParciaisAnteriores();
        for (const PedidoVinculado &p : pedidos_)
            moveLinhasNaoRecebidas(p.COD_PED);
        moveSaldos();
        try {
            for (const LinhaPedCompra &l : linhas_)
                AtualizaItemPedidoOriginal(l.PEDIDO, l.ITEM, l.OBS_PEDIDO, l.SITUACAO, l.NOVO_ITEM,
                                           l.NOVO_PEDIDO);
        } catch (const std::exception &e) {
            falha(S("Erro ao atualizar itens nos pedidos originais! Msg.Original: "), e);
        }
        FinalizaPedidosVinculados();
        InsereVinculoRecebimento();
    }

private:
    void travaPedidos()
    {
        try {
            for (const PedidoVinculado &p : pedidos_) {
                QSqlQuery q =
                    db::lockRows(db_,
                                 S("SELECT COD_PED, SITUACAO, RECEBTO_PARCIAL FROM CC_PEDIDO WHERE "
                                   "COD_EMP = ? AND COD_PED = ?"),
                                 {empresa_, p.COD_PED});
                if (q.next()) {
                    situacao_[p.COD_PED] = q.value(1).toString().trimmed();
                    parcial_[p.COD_PED] = q.value(2).toString().trimmed();
                }
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao pesquisar pedidos com recebimento parcial! Msg.Original: "), e);
        }
        if (!op_.exigeAprovado)
            return;
        // Read under lock: an order another entry finalised since it was linked is not taken
        // twice. "A" is an order this movement held before its alteration.
        for (const PedidoVinculado &p : pedidos_) {
            const QString situacao = situacao_.value(p.COD_PED);
            if (situacao != u"P" && situacao != u"A")
                throw RecusaVinculoCompras(
                    S("Pedido de compra nº ") + QString::number(p.COD_PED) +
                    S(" não está mais aprovado (situação \"") + situacao +
                    S("\"), impossível continuar!"));
        }
    }

    // The order's lines under lock; with CONSIDERA_PED_EMPROCESSO "S" and the order already in
    // process, only those not delivered ("INE").
    QList<LinhaOrigem> leLinhasPedido(int pedido)
    {
        QList<LinhaOrigem> lidas;
        try {
            QSqlQuery q =
                db::lockRows(db_,
                             S("SELECT ITEM, COD_PROD, QTD, VR_UNIT, UNID, OBS, SITUACAO, "
                               "COD_PED_CC_NOVO FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? "
                               "ORDER BY ITEM"),
                             {empresa_, pedido});
            const bool soINE = considera_ && situacao_.value(pedido) == u"N";
            while (q.next()) {
                if (soINE && q.value(6).toString().trimmed() != u"INE")
                    continue;
                LinhaOrigem l;
                l.ITEM = q.value(0).toInt();
                l.COD_PROD = q.value(1).toString().trimmed().toInt();
                l.QTD = q.value(2).toDouble();
                l.VR_UNIT = q.value(3).toDouble();
                l.UNID = q.value(4).toString().trimmed();
                l.OBS = semMarcador(q.value(5).toString(), q.value(7));
                lidas << l;
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao pesquisar pedidos com recebimento parcial! Msg.Original: "), e);
        }
        return lidas;
    }

    bool linhaVinculada(int pedido, int item) const
    {
        return std::any_of(linhas_.begin(), linhas_.end(), [&](const LinhaPedCompra &l) {
            return l.PEDIDO == pedido && l.ITEM == item;
        });
    }

    // Step 4: the lines of a partial-receipt order that no link line names.
    void moveLinhasNaoRecebidas(int pedido)
    {
        const QList<LinhaOrigem> lidas = leLinhasPedido(pedido);
        if (parcial_.value(pedido) != u"S")
            return;
        QList<NovaLinhaPedido> novas;
        for (const LinhaOrigem &l : lidas)
            if (!linhaVinculada(pedido, l.ITEM))
                novas << NovaLinhaPedido{pedido,    l.ITEM, l.COD_PROD, l.QTD,
                                         l.VR_UNIT, l.UNID, l.OBS};
        if (novas.isEmpty())
            return;
        try {
            const int novo = InsereNovoPedidoCompra(pedido);
            int item = 0;
            for (const NovaLinhaPedido &n : novas) {
                InsereItemNovoPedido(novo, n, ++item);
                AtualizaItemPedidoOriginal(pedido, n.ITEM_ANTIGO, MarcadorNovoPedido(novo),
                                           S("INE"), item, novo);
            }
            GeraParcelasNovoPedido(novo);
        } catch (const std::exception &e) {
            falha(S("Erro ao inserir produtos de pedidos com recebimento parcial! "
                    "Msg.Original: "),
                  e);
        }
    }

    // Steps 5 and 6: the balances of partly received lines, one new order per source order.
    void moveSaldos()
    {
        std::map<int, int> novoDoPedido;
        try {
            for (LinhaPedCompra &l : linhas_) {
                if ((!op_.moveTodoSaldo && l.CONF_QTD != u"P") || l.QTD_DIVERGENTE <= 0)
                    continue;
                const NovaLinhaPedido n{l.PEDIDO,  l.ITEM, l.COD_PROD,  l.QTD_DIVERGENTE,
                                        l.VR_UNIT, l.UNID, l.OBS_PEDIDO};
                auto it = novoDoPedido.find(l.PEDIDO);
                if (it == novoDoPedido.end())
                    it = novoDoPedido.emplace(l.PEDIDO, InsereNovoPedidoCompra(l.PEDIDO)).first;
                const int item = InsereItemNovoPedido(it->second, n, 0);
                l.SITUACAO = S("DIP");
                l.OBS_PEDIDO = MarcadorNovoPedido(it->second);
                l.NOVO_PEDIDO = it->second;
                l.NOVO_ITEM = item;
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao inserir produtos em pedidos parciais! Msg.Original: "), e);
        }
        try {
            for (const auto &par : novoDoPedido) {
                const QVariant tem = db_.scalar(
                    S("SELECT 1 FROM CC_PARCELAS WHERE COD_EMP = ? AND COD_TITULO = ? LIMIT 1"),
                    {empresa_, par.second});
                if (tem.isNull())
                    GeraParcelasNovoPedido(par.second);
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao gerar financeiro para novo pedido de compra! Msg.Original: "), e);
        }
    }

    int InsereNovoPedidoCompra(int origem)
    {
        QSqlQuery q = db_.exec(
            S("SELECT COD_FORN, COD_COMPRADOR, COD_CPG, OBS, COD_DIV, VENDEDOR, PREV_ENTREGA, "
              "RECEBTO_PARCIAL FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
            {empresa_, origem});
        if (!q.next())
            throw Error(S("Pedido de compra %1 não encontrado.").arg(origem));
        const QString obs = q.value(3).toString().trimmed();
        NovoPedido p;
        p.empresa = empresa_;
        p.fornecedor = q.value(0).toInt();
        p.cpg = q.value(2).toInt();
        p.data = agora_;
        const auto inteiro = [](const QVariant &v) {
            return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
        };
        const auto texto = [](const QVariant &v) {
            return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
        };
        const purchasing::SP_ERP_INSERE_CC_PEDIDO_Args parametros{
            .PCOD_EMP = empresa_,
            .PDATA = agora_,
            .PVALOR = 0.0,
            .PCOD_FORN = inteiro(q.value(0)),
            .PCOD_COMPRADOR = inteiro(q.value(1)),
            .PCOD_CPG = inteiro(q.value(2)),
            .POBS = CortaParaColuna(
                S("CC_PEDIDO"), S("OBS"),
                (obs + S(" | Pedido original: ") + QString::number(origem)).trimmed())
                        .toString(),
            .PCOD_DIV = inteiro(q.value(4)),
            .PSITUACAO = op_.situacaoPedidoNovo,
            .PFLAG = S("1"),
            .PVENDEDOR = texto(q.value(5)),
            .PPREV_ENTREGA = q.value(6).isNull()
                                 ? std::nullopt
                                 : std::optional<QDateTime>(q.value(6).toDateTime()),
            .PTIPO_GER_PD = 2,
            .PRECEBTO_PARCIAL = texto(q.value(7)),
            .PUSUARIO_CRIACAO_PARCIAL =
                CortaParaColuna(S("CC_PEDIDO"), S("USUARIO_CRIACAO_PARCIAL"), usuario_).toString(),
            .PDATA_HORA_CRIACAO_PARCIAL = agora_};
        q.finish();
        const int novo = purchasing::SP_ERP_INSERE_CC_PEDIDO(db_, parametros).PCOD_PED;
        if (novo <= 0)
            throw Error(S("O pedido de compra novo não recebeu número."));
        db_.write(S("UPDATE CC_PEDIDO SET COD_PED_ORIGEM = ? WHERE COD_EMP = ? AND COD_PED = ?"),
                  {origem, empresa_, novo});
        novos_.insert(novo, p);
        return novo;
    }

    // `item` 0: after the new order's highest item. The item number used.
    int InsereItemNovoPedido(int novo, const NovaLinhaPedido &n, int item)
    {
        NovoPedido &p = novos_[novo];
        if (item == 0)
            item = p.ultimoItem + 1;
        p.ultimoItem = std::max(p.ultimoItem, item);
        const QString descricao =
            app::DescricaoProduto(db_, empresa_, n.COD_PROD).value_or(QString()).trimmed();
        const double total = ArredondaValor(n.QTD * n.VR_UNIT, 2);
        purchasing::SP_ERP_INSERE_CC_PED_ITEM(
            db_, {.PCOD_EMP = empresa_,
                  .PCOD_PED = novo,
                  .PITEM = item,
                  .PCOD_PROD = QString::number(n.COD_PROD),
                  .PDESCRICAO =
                      CortaParaColuna(S("CC_PED_ITEM"), S("DESCRICAO"), descricao).toString(),
                  .PQTD = ArredondaValor(n.QTD, 3),
                  .PVR_UNIT = ArredondaValor(n.VR_UNIT, 10),
                  .PVR_TOTAL = total,
                  .PSITUACAO = S("ABE"),
                  .PUNID = CortaParaColuna(S("CC_PED_ITEM"), S("UNID"), n.UNID).toString(),
                  .POBS = n.OBS.isEmpty() ? std::nullopt
                                          : std::optional<QString>(
                                                CortaParaColuna(S("CC_PED_ITEM"), S("OBS"), n.OBS)
                                                    .toString())});
        p.valor = ArredondaValor(p.valor + total, 2);
        db_.write(S("UPDATE CC_PEDIDO SET VALOR = ? WHERE COD_EMP = ? AND COD_PED = ?"),
                  {p.valor, empresa_, novo});
        return item;
    }

    void AtualizaItemPedidoOriginal(int pedido, int item, const QString &texto,
                                    const QString &situacao, int novoItem, int novoPedido)
    {
        QString obs;
        const bool comTexto = !texto.trimmed().isEmpty();
        if (comTexto) {
            obs = db_.scalar(S("SELECT OBS FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND "
                               "ITEM = ?"),
                             {empresa_, pedido, item})
                      .toString()
                      .trimmed();
            obs = obs.isEmpty() ? texto.trimmed() : obs + QLatin1Char(' ') + texto.trimmed();
        }
        QString sql = S("UPDATE CC_PED_ITEM SET SITUACAO = ?");
        QVariantList v = {CortaParaColuna(S("CC_PED_ITEM"), S("SITUACAO"), situacao)};
        if (comTexto) {
            sql += S(", OBS = ?");
            v << CortaParaColuna(S("CC_PED_ITEM"), S("OBS"), obs);
        }
        if (novoPedido > 0) {
            sql += S(", COD_PED_CC_NOVO = ?, IT_COD_PED_CC_NOVO = ?");
            v << novoPedido << novoItem;
        }
        sql += S(" WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?");
        v << empresa_ << pedido << item;
        db_.write(sql, v);
    }

    void GeraParcelasNovoPedido(int novo)
    {
        const NovoPedido &p = novos_.value(novo);
        const commercial::PlanoCondicao plano = commercial::LePlanoCondicao(db_, empresa_, p.cpg);
        if (plano.parcelas.empty())
            return;
        const std::vector<double> valores =
            commercial::RateiaPorPercentuais(p.valor, plano.percentuais());
        for (size_t i = 0; i < plano.parcelas.size(); ++i) {
            const QDate vencto = p.data.date().addDays(plano.parcelas[i].intervalo);
            PRC_ERP_INSERE_CC_PARCELAS(db_, {.PCOD_EMP = empresa_,
                                             .PCOD_FORN = p.fornecedor,
                                             .PCOD_TITULO = novo,
                                             .PPARCELA = plano.parcelas[i].parcela,
                                             .PVR_PARCELA = valores[i],
                                             .PDT_VENCTO = vencto,
                                             .PDT_VENCTO_ORIG = vencto});
        }
    }

    void FinalizaPedidosVinculados()
    {
        int atual = 0;
        try {
            for (const PedidoVinculado &p : pedidos_) {
                atual = p.COD_PED;
                if (op_.finalizaPorItens)
                    db_.write(S("UPDATE CC_PEDIDO SET SITUACAO = CASE WHEN EXISTS (SELECT 1 FROM "
                                "CC_PED_ITEM I WHERE I.COD_EMP = CC_PEDIDO.COD_EMP AND I.COD_PED = "
                                "CC_PEDIDO.COD_PED AND I.SITUACAO IN ('INE', 'DIQ', 'DIP', 'DIV')) "
                                "THEN 'D' ELSE 'F' END WHERE COD_EMP = ? AND COD_PED = ?"),
                              {empresa_, p.COD_PED});
                else
                    db_.write(S("UPDATE CC_PEDIDO SET SITUACAO = 'N' WHERE COD_EMP = ? AND "
                                "COD_PED = ?"),
                              {empresa_, p.COD_PED});
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao finalizar pedido de compra nº ") + QString::number(atual) +
                      S("! Msg.Original: "),
                  e);
        }
    }

    void InsereVinculoRecebimento()
    {
        for (const LinhaPedCompra &l : linhas_) {
            const auto item =
                std::find_if(itens_.begin(), itens_.end(), [&](const ItemNFeVinculo &i) {
                    return i.ProdutoVinc == l.COD_PROD && i.ITEM == l.ID_RELACAO;
                });
            if (item == itens_.end())
                continue;
            const bool comNovo = l.NOVO_PEDIDO >= 1;
            try {
                op_.rotinaVinculo(
                    db_,
                    {.PCOD_EMP = l.COD_EMP,
                     .PCOD_PED_CC = l.PEDIDO,
                     .PIT_COD_PED_CC = l.ITEM,
                     .PUNID = l.UNID,
                     .PCOD_PROD = l.COD_PROD,
                     .PCOD_LANC_CE = lanc_,
                     .PIT_COD_LANC_CE = item->ITEM,
                     .PQTD_REC = l.QTD - l.QTD_DIVERGENTE,
                     .PVR_UNIT = l.VR_UNIT,
                     .POBS = l.OBS,
                     .PCOD_PED_CC_NOVO = comNovo ? std::optional(l.NOVO_PEDIDO) : std::nullopt,
                     .PIT_COD_PED_CC_NOVO = comNovo ? std::optional(l.NOVO_ITEM) : std::nullopt,
                     .PFLAG = comNovo ? 1 : 0,
                     .PQTD_IT_COD_PED_CC_NOVO =
                         l.QTD_DIVERGENTE > 0 ? std::optional(l.QTD_DIVERGENTE) : std::nullopt,
                     .PSITUACAO = l.SITUACAO,
                     .PUSUARIO = usuario_,
                     .PDATAHORA = agora_});
            } catch (const std::exception &e) {
                falha(S("Erro ao inserir vinculo com compras no item ") + item->Produto +
                          S("! Msg.Original: "),
                      e);
            }
        }
    }

    // A receipt saved again: the new-order lines its earlier save made go, found by the link
    // columns of the source lines; a new order left without lines goes with its instalments
    // when it names one of these orders as its source.
    void DesfazPedidosParciaisAnteriores()
    {
        struct Ligacao {
            int pedido, item, novo, itemNovo;
            QString obs;
        };
        QList<Ligacao> ligacoes;
        try {
            for (const PedidoVinculado &p : pedidos_) {
                QSqlQuery q = db::lockRows(
                    db_,
                    S("SELECT ITEM, OBS, COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO FROM "
                      "CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND COD_PED_CC_NOVO "
                      "IS NOT NULL"),
                    {empresa_, p.COD_PED});
                while (q.next())
                    ligacoes << Ligacao{p.COD_PED, q.value(0).toInt(), q.value(2).toInt(),
                                        q.value(3).toInt(),
                                        semMarcador(q.value(1).toString(), q.value(2))};
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao realizar pesquisa de pedidos parciais gerados anteriormente! "
                    "Msg.Original: "),
                  e);
        }
        QList<int> tocados;
        try {
            for (const Ligacao &l : ligacoes) {
                // A stock entry's earlier remainder order goes whole, made afresh below.
                if (op_.refazParciais)
                    db_.write(S("DELETE FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
                              {empresa_, l.novo});
                else
                    db_.write(S("DELETE FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND "
                                "ITEM = ?"),
                              {empresa_, l.novo, l.itemNovo});
                if (!tocados.contains(l.novo))
                    tocados << l.novo;
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao tentar remover pedidos parciais gerados anteriormente! "
                    "Msg.Original: "),
                  e);
        }
        try {
            for (const Ligacao &l : ligacoes)
                db_.write(
                    S("UPDATE CC_PED_ITEM SET OBS = ?, COD_PED_CC_NOVO = NULL, "
                      "IT_COD_PED_CC_NOVO = NULL WHERE COD_EMP = ? AND COD_PED = ? AND "
                      "ITEM = ?"),
                    {l.obs.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(l.obs),
                     empresa_, l.pedido, l.item});
        } catch (const std::exception &e) {
            falha(S("Erro ao atualizar observação de itens de pedidos de compra! "
                    "Msg.Original: "),
                  e);
        }
        removeVazios(tocados);
    }

    void removeVazios(const QList<int> &tocados)
    {
        QList<int> origens;
        for (const PedidoVinculado &p : pedidos_)
            origens << p.COD_PED;
        QList<int> vazios, restantes;
        for (int novo : tocados) {
            const int origem = db_.scalar(S("SELECT COD_PED_ORIGEM FROM CC_PEDIDO WHERE COD_EMP "
                                            "= ? AND COD_PED = ?"),
                                          {empresa_, novo})
                                   .toInt();
            const bool temLinhas = !db_.scalar(S("SELECT 1 FROM CC_PED_ITEM WHERE COD_EMP = ? "
                                                 "AND COD_PED = ? LIMIT 1"),
                                               {empresa_, novo})
                                        .isNull();
            (!temLinhas && origens.contains(origem) ? vazios : restantes) << novo;
        }
        try {
            for (int novo : vazios)
                db_.write(S("DELETE FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
                          {empresa_, novo});
        } catch (const std::exception &e) {
            falha(S("Erro ao remover mestre de pedidos parciais gerados anteriormente! "
                    "Msg.Original: "),
                  e);
        }
        try {
            for (int novo : vazios)
                db_.write(S("DELETE FROM CC_PARCELAS WHERE COD_EMP = ? AND COD_TITULO = ?"),
                          {empresa_, novo});
        } catch (const std::exception &e) {
            falha(S("Erro ao remover financeiro de pedidos parciais gerados anteriormente! "
                    "Msg.Original: "),
                  e);
        }
        try {
            for (int novo : restantes) {
                double total = 0;
                QSqlQuery q = db_.exec(S("SELECT VR_TOTAL FROM CC_PED_ITEM WHERE COD_EMP = ? AND "
                                         "COD_PED = ?"),
                                       {empresa_, novo});
                while (q.next())
                    total += q.value(0).toDouble();
                db_.write(S("UPDATE CC_PEDIDO SET VALOR = ? WHERE COD_EMP = ? AND COD_PED = ?"),
                          {ArredondaValor(total, 10), empresa_, novo});
            }
        } catch (const std::exception &e) {
            falha(S("Erro ao recalcular valor total dos pedidos em processo! Msg.Original: "), e);
        }
    }

    db::Database &db_;
    QList<LinhaPedCompra> linhas_;
    QList<PedidoVinculado> pedidos_;
    QList<ItemNFeVinculo> itens_;
    int lanc_ = 0;
    OpcoesGravacaoVinculo op_;
    int empresa_ = 0;
    QString usuario_;
    QDateTime agora_;
    bool considera_ = false;
    QHash<int, QString> situacao_, parcial_;
    QHash<int, NovoPedido> novos_;
};

} // namespace

OpcoesGravacaoVinculo OpcoesGravacaoVinculoMovimento()
{
    OpcoesGravacaoVinculo op;
    op.situacaoPedidoNovo = QStringLiteral("A");
    op.rotinaVinculo = &PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO;
    op.moveTodoSaldo = true;
    op.refazParciais = true;
    op.exigeAprovado = true;
    op.finalizaPorItens = true;
    return op;
}

QString MarcadorNovoPedido(int novoPedido)
{
    return kMarcador + QString::number(novoPedido);
}

void GravaRecebimentoParcial(db::Database &db, const VinculoPedidosCompra &vinculo,
                             const QList<ItemNFeVinculo> &itens, int lanc,
                             const OpcoesGravacaoVinculo &op)
{
    if (!db.inTransaction())
        throw Error(S("O vínculo com Compras só pode ser gravado dentro da transação do "
                      "lançamento."));
    if (vinculo.cdsPedidosVinculados.isEmpty() && vinculo.cdsPedCompra.isEmpty())
        return;
    try {
        GeracaoVinculo(db, vinculo, itens, lanc, op).executa();
    } catch (const FalhaEtapa &) {
        throw;
    } catch (const RecusaVinculoCompras &) {
        throw;
    } catch (const std::exception &e) {
        throw Error(S("Erro ao gerar o vínculo com Compras! Msg.Original: ") + errorMessage(e));
    }
}

void GravaRecebimentoParcial(db::Database &db, const NFeEntrada &nfe, int lanc)
{
    GravaRecebimentoParcial(db, nfe.vinculoPedidosCompra, nfe.itensVinculoPedidos(), lanc);
}

} // namespace tarvo::receipt
