#include "sales/pedido_suprimento_consorcio.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/insercoes_pedido_venda.h"
#include "sales/escritores_pedido.h"
#include "sales/parametros_consorcio.h"
#include "sales/regras_pedido.h"
#include "stock/stock_rules.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <map>

namespace tarvo::sales {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}


struct Linha {
    int lanc = 0;
    int nf = 0;
    int cliente = 0;
    double vrNf = 0;
    int filial = 0;
    int produto = 0;
    double qtd = 0;
    double vrItem = 0;
};

FiltroSuprimento filtroDaChamada(const PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO_Args &args)
{
    FiltroSuprimento f;
    f.empresa = args.PCOD_EMP;
    f.origem = args.PCOD_DIV_ORIG;
    f.destino = args.PCOD_DIV_DEST;
    f.inicial = args.PDT_INI;
    f.final = args.PDT_FIM;
    return f;
}

// The destination's invoice lines the origin's treatments count, in the period, whose invoice
// is not linked to a supply order other than `pedido` (0: to none); one product or all.
QList<Linha> linhasNotas(db::Database &db, const FiltroSuprimento &f, int produto, int pedido)
{
    QString sql = QStringLiteral(
        "SELECT L.COD_LANC, L.NF, L.COD_CLI, L.VR_NF, L.COD_DIV, I.PRODUTO, I.QTD, I.VR_TOTAL"
        " FROM NF_LANC L JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP AND I.COD_DIV = L.COD_DIV"
        " AND I.COD_LANC = L.COD_LANC WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.DATA >= ? AND"
        " L.DATA < ? AND L.COD_TRAT_FISC IN (SELECT F.COD_TRAT_FISC FROM CE_PARAM_CONS_EMP_FISCAL"
        " F JOIN CE_PARAM_CONS_EMP P ON P.COD_EMP = F.COD_EMP AND P.ID_PARAM = F.ID_PARAM WHERE"
        " P.COD_EMP = ? AND P.COD_DIV = ?) AND NOT EXISTS (SELECT 1 FROM PV_PEDIDO_SUPR S WHERE"
        " S.COD_EMP = L.COD_EMP AND S.COD_DIV_SUPR = L.COD_DIV AND S.COD_PED_SUPR = L.COD_LANC"
        " AND S.COD_PED <> ?)");
    QVariantList params{f.empresa, f.destino, f.inicial, f.final.addDays(1),
                        f.empresa, f.origem,  pedido};
    if (produto > 0) {
        sql += QStringLiteral(" AND TRIM(I.PRODUTO) = ?");
        params << QString::number(produto);
    }
    sql += QStringLiteral(" ORDER BY L.COD_LANC, I.ITEM");
    QSqlQuery q = db.exec(sql, params);
    QList<Linha> linhas;
    while (q.next())
        linhas << Linha{q.value(0).toInt(),
                        q.value(1).toInt(),
                        q.value(2).toInt(),
                        ArredondaValor(q.value(3).toDouble(), 2),
                        q.value(4).toInt(),
                        q.value(5).toString().trimmed().toInt(),
                        ArredondaValor(q.value(6).toDouble(), 3),
                        ArredondaValor(q.value(7).toDouble(), 2)};
    return linhas;
}

db::RowSet listaLancamentos(db::Database &db, const FiltroSuprimento &f, int produto)
{
    db::RowSet set;
    set.columns = {QStringLiteral("COD_LANC"), QStringLiteral("NF"),
                   QStringLiteral("COD_CLI"),  QStringLiteral("VR_NF"),
                   QStringLiteral("VR_ITEM"),  QStringLiteral("TAB_ORIGEM"),
                   QStringLiteral("COD_DIV")};
    for (const Linha &l : linhasNotas(db, f, produto, 0))
        set.rows << QVariantList{
            l.lanc, l.nf, l.cliente, l.vrNf, l.vrItem, QStringLiteral("NF_LANC"), l.filial};
    return set;
}

void gravaItemEVinculos(db::Database &db, const PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO_Args &args,
                        const FiltroSuprimento &f, int produto)
{
    const int pedido = args.PCOD_PED;
    if (pedido < 1)
        throw Error(S("Pedido de suprimento não informado."));
    const QList<Linha> linhas = linhasNotas(db, f, produto, pedido);
    double qtd = 0;
    for (const Linha &l : linhas)
        qtd += l.qtd;
    if (ArredondaValor(qtd, 3) != ArredondaValor(args.PQTD, 3))
        throw Error(S("Lançamentos do produto %1 foram vinculados a outro pedido de suprimento.")
                        .arg(produto));
    invoicing::SP_ERP_INSERE_PV_PED_ITEM(db, {.PCOD_EMP = f.empresa,
                                              .PITEM = args.PITEM,
                                              .PCOD_PROD = QString::number(produto),
                                              .PUNID = args.PUNID,
                                              .PQTD = args.PQTD,
                                              .PVR_CUSTO = args.PVR_CUSTO,
                                              .PVR_UNIT = args.PVR_UNIT,
                                              .PCANCELADO = QStringLiteral("N"),
                                              .PCOD_LSTPRC = args.PCOD_LSTPRC,
                                              .PCOD_PED = pedido,
                                              .PDESCONTO = args.PDESCONTO,
                                              .PVR_TOTAL = args.PVR_TOTAL});
    QSet<QPair<int, int>> feitas;
    for (const Linha &l : linhas) {
        const QPair<int, int> chave{l.filial, l.lanc};
        if (feitas.contains(chave))
            continue;
        feitas.insert(chave);
        // An invoice with several products is linked by the first of them.
        const bool jaVinculada =
            db.exec(QStringLiteral("SELECT COD_PED FROM PV_PEDIDO_SUPR WHERE COD_EMP = ? AND"
                                   " COD_DIV_SUPR = ? AND COD_PED_SUPR = ?"),
                    {f.empresa, l.filial, l.lanc})
                .next();
        if (jaVinculada)
            continue;
        db.exec(
            QStringLiteral("INSERT INTO PV_PEDIDO_SUPR (COD_EMP, COD_PED, COD_PED_SUPR,"
                           " COD_DIV_SUPR, USUARIO_PROC, DT_HR_PROC) VALUES (?, ?, ?, ?, ?, ?)"),
            {f.empresa, pedido, l.lanc, l.filial,
             args.PUSUARIO_PROC.left(60), args.PDT_HR_PROC});
    }
}

struct Falha {
    QString mensagem;
    QString tipo = QStringLiteral("E");
};

template <typename Body> void passo(const char *prefixo, Body &&body)
{
    try {
        body();
    } catch (const Falha &) {
        throw;
    } catch (const std::exception &e) {
        throw Falha{S(prefixo) + db::originalMessage(e)};
    }
}

void gravaEndereco(db::Database &db, int empresa, int cliente, int pedido)
{
    QSqlQuery q;
    try {
        q = db.exec(QStringLiteral("SELECT ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, COD_CID, CEP, UF"
                                   " FROM TCLIENTES_ENDERECOS WHERE COD_EMP = ? AND COD_CLI = ?"
                                   " AND TIPO = 'E' AND PADRAO = 'S'"),
                    {empresa, cliente});
    } catch (const std::exception &e) {
        throw Falha{
            S("Erro ao buscar endereço padrão de entrega do cliente!\rCódigo do cliente: ") +
            QString::number(cliente) + QStringLiteral("\r") + db::originalMessage(e)};
    }
    if (!q.next())
        throw Falha{S("Não foi possível localizar nenhum endereço padrão de entrega do cliente!\r"
                      "Código do cliente: ") +
                    QString::number(cliente)};
    const invoicing::PRC_ERP_INSERE_PV_PEDIDO_ENDERECO_Args params{
        .PCOD_EMP = empresa,
        .PCOD_PED = pedido,
        .PENDERECO = q.value(0),
        .PNUMERO = q.value(1).toString().trimmed(),
        .PCOMPLEMENTO = q.value(2),
        .PBAIRRO = q.value(3),
        .PCEP = q.value(5),
        .PUF = q.value(6),
        .PCIDADE = q.value(4).toInt()};
    q.finish();
    try {
        invoicing::PRC_ERP_INSERE_PV_PEDIDO_ENDERECO(db, params);
    } catch (const std::exception &e) {
        throw Falha{S("Erro ao gravar endereço de entrega do pedido!\rCódigo do Pedido: ") +
                    QString::number(pedido) + QStringLiteral("\r") + db::originalMessage(e)};
    }
}

int escreveSuprimento(db::Database &db, const FiltroSuprimento &f, const ParametroConsorcio &p,
                      const QList<ItemSuprimento> &itens)
{
    // Two desks over one origin queue here; the second then finds the invoices taken.
    db::lockRows(db,
                 QStringLiteral("SELECT COD_DIV FROM CE_PARAM_CONS_EMP WHERE COD_EMP = ? AND"
                                " COD_DIV = ?"),
                 {f.empresa, f.origem});
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    QSqlQuery c = db.exec(QStringLiteral("SELECT CPG, VENDEDOR FROM TCLIENTES WHERE COD_EMP = ? AND"
                                         " COD_CLI = ?"),
                          {f.empresa, p.COD_CLI});
    const bool cliente = c.next();
    const QVariant cpg = cliente ? c.value(0) : QVariant();
    const QVariant vendedor = cliente ? c.value(1) : QVariant();
    c.finish();
    const QDateTime agora = db.serverDateTime();
    const QDateTime hoje(agora.date(), QTime(0, 0));
    int pedido = 0;
    passo("Erro na obtenção do código do pedido (cod 01) Msg.Original: ",
          [&] { pedido = GeraNumeroPedidoVenda(db, f.empresa); });
    if (pedido < 1)
        throw Falha{S("Problemas ao obter número do pedido de suprimento. Entre em contato com o "
                      "suporte técnico."),
                    QStringLiteral("I")};
    const QString obs = QStringLiteral("PERIODO: ") +
                        f.inicial.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" A ") +
                        f.final.toString(QStringLiteral("dd/MM/yy")) +
                        QStringLiteral(". GERADO PELO PROCESSO CONSORCIO EMPRESARIAL.");
    passo("Erro na gravação do pedido (cod 02) Msg.Original: ", [&] {
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA,"
                               " DT_ENTREGA, SITUACAO, USUARIO_CADASTRO, DATA_HORA_CADASTRO,"
                               " COD_PAGTO, GERAUTNF, TIPO_MOVTO, COD_VEND, OBS)"
                               " VALUES (?, ?, ?, ?, ?, ?, 'F', ?, ?, ?, '0', ?, ?, ?)"),
                {f.empresa, pedido, f.origem, p.COD_CLI, hoje, hoje, user.name.left(30), agora, cpg,
                 p.COD_TIPO_OP, vendedor, obs});
    });
    gravaEndereco(db, f.empresa, p.COD_CLI, pedido);
    double custo = 0;
    double total = 0;
    int item = 0;
    for (const ItemSuprimento &i : itens) {
        PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO_Args args;
        args.PCOD_EMP = f.empresa;
        args.PCOD_DIV_ORIG = f.origem;
        args.PCOD_DIV_DEST = f.destino;
        args.PDT_INI = f.inicial;
        args.PDT_FIM = f.final;
        args.PCOD_PROD = i.COD_PROD;
        args.PTIPO = 1;
        args.PUSUARIO_PROC = user.name;
        args.PDT_HR_PROC = agora;
        args.PCOD_PED = pedido;
        args.PITEM = ++item;
        args.PUNID = i.UNID;
        args.PQTD = i.QTD;
        args.PVR_CUSTO = i.VR_COMPRA;
        args.PVR_UNIT = i.VR_UNIT;
        args.PVR_TOTAL = i.VR_TOTAL;
        args.PCOD_LSTPRC = p.COD_LSTPRC;
        args.PDESCONTO = i.VR_DESCONTO;
        try {
            PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO(db, args);
        } catch (const std::exception &e) {
            throw Falha{S("Erro ao pesquisar os lançamentos do item: ") +
                        QString::number(i.COD_PROD) + S(".Msg Orig.:") + db::originalMessage(e)};
        }
        passo("Erro na baixa de estoque (cod 03) Msg.Original: ", [&] {
            stock::MovimentaEstoque(
                db, f.empresa, f.origem, i.COD_PROD, i.UNID, QStringLiteral("S"), i.QTD,
                S("Faturamento pelo pedido de venda(suprimento) ") + QString::number(pedido) +
                    S(" filial ") + QString::number(f.origem),
                user.nickname, QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("S"));
        });
        // Plain sums of the rows, whatever the quantities.
        custo += i.VR_COMPRA;
        total += i.VR_TOTAL;
    }
    passo("Erro na atualização dos valores totais do pedido (cod 04) Msg.Original: ", [&] {
        db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ? WHERE COD_EMP = ?"
                               " AND COD_PED = ?"),
                {ArredondaValor(total, 2), ArredondaValor(custo, 2), f.empresa, pedido});
    });
    return pedido;
}

} // namespace

QString ValidaPesquisaSuprimento(db::Database &db, const FiltroSuprimento &f, QString &lista)
{
    if (f.origem == f.destino)
        return S("Filial de Origem e Destino devem ser diferentes.");
    ParametroConsorcio p;
    if (!LeParametroConsorcio(db, f.empresa, f.origem, p))
        return S("Parametrização deve ser criada para a filial de Origem. Cadastre para que seja "
                 "possível o processamento.");
    lista = p.COD_LSTPRC;
    return {};
}

db::RowSet PRC_ERP_CONS_EMP_NFS_PROCESSO(db::Database &db,
                                         const PRC_ERP_CONS_EMP_NFS_PROCESSO_Args &args)
{
    const FiltroSuprimento f{args.PCOD_EMP, args.PCOD_DIV_ORIG, args.PCOD_DIV_DEST, args.PDT_INI,
                             args.PDT_FIM};
    const QString lista = args.PCOD_LSTPRC.trimmed();
    struct Soma {
        double qtd = 0;
        QSet<int> notas;
    };
    std::map<int, Soma> porProduto;
    for (const Linha &l : linhasNotas(db, f, 0, 0)) {
        Soma &s = porProduto[l.produto];
        s.qtd += l.qtd;
        s.notas.insert(l.lanc);
    }
    db::RowSet set;
    set.columns = {
        QStringLiteral("EX"),       QStringLiteral("COD_PROD"),  QStringLiteral("UNID"),
        QStringLiteral("QTD"),      QStringLiteral("VR_COMPRA"), QStringLiteral("VR_UNIT"),
        QStringLiteral("VR_TOTAL"), QStringLiteral("QTD_NFS"),   QStringLiteral("VR_DESCONTO")};
    for (const auto &[produto, soma] : porProduto) {
        QSqlQuery p = db.exec(QStringLiteral("SELECT P.UNID, P.VR_COMPRA, L.VR_VENDA FROM"
                                             " CE_PRODUTOS P LEFT JOIN VD_LISTAPRECO_ITEM L ON"
                                             " L.COD_EMP = P.COD_EMP AND L.COD_PROD = P.COD_PROD"
                                             " AND L.COD_LSTPRC = ? WHERE P.COD_EMP = ? AND"
                                             " P.COD_PROD = ?"),
                              {lista, f.empresa, produto});
        const bool achou = p.next();
        const double qtd = ArredondaValor(soma.qtd, 3);
        const double unit = achou ? ArredondaValor(p.value(2).toDouble(), 2) : 0;
        set.rows << QVariantList{0,
                                 produto,
                                 achou ? p.value(0).toString().trimmed() : QString(),
                                 qtd,
                                 achou ? ArredondaValor(p.value(1).toDouble() * qtd, 2) : 0.0,
                                 unit,
                                 ArredondaValor(unit * qtd, 2),
                                 int(soma.notas.size()),
                                 0.0};
    }
    return set;
}

QList<ItemSuprimento> ItensSuprimento(db::Database &db, const FiltroSuprimento &f,
                                      const QString &lista)
{
    const db::RowSet s = PRC_ERP_CONS_EMP_NFS_PROCESSO(
        db, {.PCOD_EMP = f.empresa,
             .PCOD_DIV_ORIG = f.origem,
             .PCOD_DIV_DEST = f.destino,
             .PDT_INI = f.inicial,
             .PDT_FIM = f.final,
             .PCOD_LSTPRC = lista});
    QList<ItemSuprimento> itens;
    for (qsizetype i = 0; i < s.size(); ++i)
        itens << ItemSuprimento{s.value(i, QStringLiteral("COD_PROD")).toInt(),
                                s.value(i, QStringLiteral("UNID")).toString(),
                                s.value(i, QStringLiteral("QTD")).toDouble(),
                                s.value(i, QStringLiteral("VR_COMPRA")).toDouble(),
                                s.value(i, QStringLiteral("VR_UNIT")).toDouble(),
                                s.value(i, QStringLiteral("VR_TOTAL")).toDouble(),
                                s.value(i, QStringLiteral("QTD_NFS")).toInt(),
                                s.value(i, QStringLiteral("VR_DESCONTO")).toDouble()};
    return itens;
}

QList<LancamentoSuprimento> LancamentosSuprimento(db::Database &db, const FiltroSuprimento &f,
                                                  int produto)
{
    PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO_Args args;
    args.PCOD_EMP = f.empresa;
    args.PCOD_DIV_ORIG = f.origem;
    args.PCOD_DIV_DEST = f.destino;
    args.PDT_INI = f.inicial;
    args.PDT_FIM = f.final;
    args.PCOD_PROD = produto;
    args.PTIPO = 0;
    const db::RowSet s = PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO(db, args);
    QList<LancamentoSuprimento> lista;
    for (qsizetype i = 0; i < s.size(); ++i)
        lista << LancamentoSuprimento{s.value(i, QStringLiteral("COD_LANC")).toInt(),
                                      s.value(i, QStringLiteral("NF")).toInt(),
                                      s.value(i, QStringLiteral("COD_CLI")).toInt(),
                                      s.value(i, QStringLiteral("VR_NF")).toDouble(),
                                      s.value(i, QStringLiteral("VR_ITEM")).toDouble(),
                                      s.value(i, QStringLiteral("TAB_ORIGEM")).toString(),
                                      s.value(i, QStringLiteral("COD_DIV")).toInt()};
    return lista;
}

ResultadoSuprimento ProcessaPedidoSuprimento(db::Database &db, const FiltroSuprimento &f,
                                             const QList<ItemSuprimento> &itens)
{
    ResultadoSuprimento r;
    if (itens.isEmpty()) {
        r.erro = S("Não existem pedidos para serem processados.");
        r.tipo = QStringLiteral("I");
        return r;
    }
    ParametroConsorcio p;
    if (!LeParametroConsorcio(db, f.empresa, f.origem, p)) {
        r.erro = S("Parametrização deve ser criada para a filial de Origem. Cadastre para que seja "
                   "possível o processamento.");
        r.tipo = QStringLiteral("I");
        return r;
    }
    try {
        db::Transaction tx(db);
        const int pedido = escreveSuprimento(db, f, p, itens);
        try {
            tx.commit();
        } catch (const std::exception &e) {
            throw Falha{
                S("Erro ao armazenar informações COMMIT no banco de dados (cod 99) Mensagem "
                  "Original : ") +
                db::originalMessage(e)};
        }
        r.pedido = pedido;
    } catch (const Falha &falha) {
        r.erro = falha.mensagem;
        r.tipo = falha.tipo;
    } catch (const std::exception &e) {
        r.erro = S("Erro na inicialização da transação do pedido (cod 00) Msg.Original: ") +
                 db::originalMessage(e);
    }
    return r;
}

bool DireitoGeracaoAutomatica(db::Database &db, int company, int user)
{
    const app::DireitosRotina d =
        app::DireitosPorItemMenu(db, user, company, QStringLiteral("Nota Fiscal"), 1, 6);
    return d.incluir || d.alterar || d.excluir;
}

db::RowSet PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO(
    db::Database &db, const PRC_ERP_CONS_EMP_LANCAMENTOS_PROCESSO_Args &args)
{
    db::Transaction tx(db);
    const FiltroSuprimento f = filtroDaChamada(args);
    const int produto = args.PCOD_PROD;
    db::RowSet rows;
    if (args.PTIPO == 1)
        gravaItemEVinculos(db, args, f, produto);
    else
        rows = listaLancamentos(db, f, produto);
    tx.commit();
    return rows;
}

} // namespace tarvo::sales
