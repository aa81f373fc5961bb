#pragma once

// The order and catalogue that the order entry's save bench and the handheld posting bench both
// write, so that the posting's ratio is taken against the very save the order entry makes.

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "sales/gravacao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/pedido_estado.h"
#include "sales/tdm_venda.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <optional>

namespace tarvo::bench::pedido {

// The order's items; --items=N measures another size.
inline int itemCount = 200;

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A new order, as the order list asks for it.
class Lista : public sales::ListaPedidos {
public:
    bool NovoPedido() const override { return true; }
    bool AlteraPedido() const override { return false; }
    QString MarcaReabertura() const override { return s("N"); }
    void LimpaMarcaReabertura() override {}
    std::optional<int> LoteDigitacaoAtual() const override { return std::nullopt; }
    void ConsultaLoteDigitacao() override {}
    bool AtualizaStatusPedido(int, const QString &) override { return true; }
    bool PedidoInfracommercePagtoAprovado(int, int) override { return false; }
    void PedidoFechado() override {}
};

inline void seed(db::Database &db)
{
    db::Transaction tx(db);
    db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"));
    db.exec(s("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES "
              "(1, 50, 'CAMPINAS', 'SP')"));
    db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, CIDADE, "
              "UF) VALUES (1, 7, 'F', 'CLIENTE', '', 50, 'SP')"));
    db.exec(s("INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, "
              "COD_CID, UF, TIPO, PADRAO, ATIVO) VALUES (1, 7, 1, 'RUA A', 50, 'SP', 'E', 'S', "
              "'S')"));
    db.exec(s("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"));
    db.exec(s("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA, "
              "HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'S')"));
    db.exec(s("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO) "
              "VALUES (1, 10, '28/56 DIAS', 2, 0)"));
    db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
              "VALUES (1, 10, 1, 50, 28), (1, 10, 2, 50, 56)"));
    db.exec(s("INSERT INTO VD_PARAMETRO (IMPPEDVENFIN) VALUES ('N')"));
    db.exec(s("INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"));
    db.exec(s("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"));
    for (int p = 1; p <= itemCount; ++p) {
        db.exec(s("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, "
                  "EST_FISCAL, VR_COMPRA) VALUES (1, ?, ?, 'UN', 100000, 100000, 1)"),
                {p, s("PRODUTO %1").arg(p)});
        db.exec(s("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                  "EST_FISCAL) VALUES (1, 1, ?, 100000, 100000)"),
                {p});
    }
    tx.commit();
}

inline double quantity(int p)
{
    return double(p % 9 + 1);
}
inline double price(int p)
{
    return 1.5 + p % 17;
}

// Returns the time of one save, or a negative value after printing why it failed.
inline double save(db::Database &db)
{
    sales::Tdm_venda dm(db);
    sales::EstadoPedido estado;
    Lista lista;
    db::Dataset enderecos(&db);
    enderecos.setSql(s("SELECT * FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND COD_CLI = 7"));
    enderecos.Open();
    dm.tbPedido.ParamByName(s("COD_EMP")).SetValue(1);
    dm.tbPedido.ParamByName(s("COD_PED")).SetValue(0);
    dm.tbPedido.Open();
    dm.tbPedido.Insert();
    const auto set = [&](const char *f, const QVariant &v) {
        dm.tbPedido.FieldByName(s(f)).SetValue(v);
    };
    set("COD_EMP", 1);
    set("COD_PED", 0);
    set("COD_DIV", 1);
    set("COD_CLI", 7);
    set("COD_VEND", 3);
    set("COD_PAGTO", 10);
    set("COD_ENDERECO", 1);
    set("DATA", QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    set("DT_ENTREGA", QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    set("SITUACAO", s("F"));
    set("STATUS_PED", s("D"));
    set("TIPO_MOVTO", 1);
    db::Dataset &i = dm.tbPed_item;
    i.Open();
    for (int p = 1; p <= itemCount; ++p) {
        i.Append();
        i.FieldByName(s("ITEM")).SetValue(p);
        i.FieldByName(s("COD_PROD")).SetValue(QString::number(p));
        i.FieldByName(s("UNID")).SetValue(s("UN"));
        i.FieldByName(s("QTD")).SetValue(quantity(p));
        i.FieldByName(s("QTD_SOLIC")).SetValue(quantity(p));
        i.FieldByName(s("VR_UNIT")).SetValue(price(p));
        i.FieldByName(s("VR_VENDA_ORIG")).SetValue(price(p));
        i.FieldByName(s("VR_TOTAL")).SetValue(price(p) * quantity(p));
        i.FieldByName(s("CANCELADO")).SetValue(s("N"));
        i.FieldByName(s("COD_FIL_EST_FISICO")).SetValue(1);
        i.Post();
    }
    sales::ContextoGravacaoPedido ctx{dm, estado, lista};
    ctx.enderecos = &enderecos;
    ctx.filialJanela = 1;
    ctx.clienteDigitado = 7;
    QElapsedTimer timer;
    timer.start();
    if (sales::GravaPedido(ctx) != sales::ResultadoGravacaoPedido::Gravado) {
        std::printf("the save failed\n");
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace tarvo::bench::pedido
