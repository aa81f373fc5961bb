#include "purchasing/listagens_compras.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/value_slices.h"
#include "framework/report/canvas.h"
#include "purchasing/leitura_por_chaves.h"

#include <QMultiHash>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;
using report::Align;

report::Font mono(double pontos)
{
    report::Font f;
    f.family = u"DejaVu Sans Mono"_s;
    f.pointSize = pontos;
    return f;
}

struct Coluna {
    double x;
    QString titulo;
};

// Pages of lines 4 mm apart from 24 mm, the title, page number, heads at 18 mm and the rule at
// 20 mm repeated on each.
class Listagem {
public:
    Listagem(QString titulo, QList<Coluna> colunas)
        : c_(report::PageSetup::a4().margins(0, 0, 0, 0)), titulo_(std::move(titulo)),
          colunas_(std::move(colunas))
    {
    }

    void esquerda(double x, const QString &texto)
    {
        if (!texto.isEmpty())
            c_.text(x, y() - 4, texto, f10_, Align::Left, 0, 5);
    }
    // Ending at x, never left of the sheet.
    void direita(double x, const QString &texto)
    {
        const double largura = std::min(60.0, x);
        c_.text(x - largura, y() - 4, texto, f10_, Align::Right, largura, 5);
    }
    void regua(double x1, double x2) { c_.line(x1, y() - 1.5, x2, y() - 1.5); }

    // Starts the next line (a new page before the 63rd of a page).
    void linha()
    {
        if (linhas_ == 0 || naPagina_ == kLinhasPorPagina)
            pagina();
        ++naPagina_;
        ++linhas_;
    }

    report::Document conclui()
    {
        if (linhas_ == 0)
            pagina();
        const double yTotal = 24 + 4 * (naPagina_ - 1) + 10;
        c_.text(10, yTotal - 5, u"Total de Registros: "_s + QString::number(linhas_), mono(12),
                Align::Left, 0, 6);
        return c_.takeDocument();
    }

private:
    double y() const { return 24 + 4 * (naPagina_ - 1); }

    void pagina()
    {
        c_.newPage();
        naPagina_ = 0;
        c_.text(10, 6, titulo_, mono(14), Align::Left, 0, 7);
        c_.text(140, 9, u"Página: "_s + QString::number(c_.pageNumber()), f10_, Align::Right, 60,
                5);
        for (const Coluna &col : colunas_)
            c_.text(col.x, 14, col.titulo, f10_, Align::Left, 0, 5);
        c_.line(0, 20, 210, 20);
    }

    report::Canvas c_;
    QString titulo_;
    QList<Coluna> colunas_;
    const report::Font f10_ = mono(10);
    int linhas_ = 0;
    int naPagina_ = 0;
};

// "dd/MM/yyyy" in the listings' face takes 21 mm: from 32 mm it ends clear of the 55 mm column.
QString data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
}

} // namespace

report::Document ImprimeSituacaoCotacoes(db::Database &db, int empresa, const QDate &inicio,
                                         const QDate &fim)
{
    Listagem l(u"Posição das Cotações"_s,
               {{10, u"CÓDIGO"_s}, {32, u"DATA"_s}, {55, u"DESCRIÇÃO"_s}, {165, u"SIT."_s}});
    QSqlQuery q = db.exec(u"SELECT COD_COTACAO, DATA, DESCRICAO, SITUACAO FROM CC_COTACAO WHERE "
                          "COD_EMP = ? AND DATA >= ? AND DATA < ? ORDER BY COD_COTACAO"_s,
                          {empresa, QDateTime(inicio, QTime(0, 0)),
                           QDateTime(fim.addDays(1), QTime(0, 0))});
    while (q.next()) {
        l.linha();
        l.direita(20, q.value(0).toString());
        l.esquerda(32, data(q.value(1)));
        l.esquerda(55, q.value(2).toString().trimmed());
        l.esquerda(165, q.value(3).toString().trimmed());
    }
    return l.conclui();
}

report::Document ImprimePedidosEmAberto(db::Database &db, int empresa, bool itens)
{
    Listagem l(u"Pedidos em aberto"_s,
               {{10, u"PEDIDO"_s}, {32, u"DATA"_s}, {55, u"FORNECEDOR"_s}, {175, u"VALOR"_s}});
    // The open orders through their status, sorted here: asked of the engine, SQLite without
    // statistics walks the company's years of orders (and their items) in key order.
    struct Aberto {
        int pedido;
        QVariant data;
        QString fornecedor;
        double valor;
    };
    QList<Aberto> abertos;
    // The supplier by its code's index (FornecedorDaLinha).
    QSqlQuery q = db.exec(u"SELECT P.COD_PED, P.DATA, F.FANTASIA, P.VALOR FROM CC_PEDIDO P LEFT "
                          "JOIN TFORNECEDOR F ON "_s +
                              FornecedorDaLinha(db, u"P"_s) +
                              u" WHERE P.COD_EMP = ? AND P.SITUACAO = 'A'"_s,
                          {empresa});
    while (q.next())
        abertos.append({q.value(0).toInt(), q.value(1), q.value(2).toString().trimmed(),
                        q.value(3).toDouble()});
    std::sort(abertos.begin(), abertos.end(),
              [](const Aberto &a, const Aberto &b) { return a.pedido < b.pedido; });
    // Their lines by the orders' keys, a slice of orders a read.
    QMultiHash<int, std::pair<QString, double>> linhas;
    if (itens) {
        QList<int> pedidos;
        for (const Aberto &a : std::as_const(abertos))
            pedidos << a.pedido;
        db::forEachSlice(pedidos, [&](const QString &marcas, const QVariantList &numeros) {
            QSqlQuery i = db.exec(u"SELECT COD_PED, DESCRICAO, QTD FROM CC_PED_ITEM WHERE "
                                  "COD_EMP = ? AND COD_PED IN (%1) ORDER BY COD_PED, ITEM DESC"_s
                                      .arg(marcas),
                                  QVariantList{empresa} + numeros);
            while (i.next())
                linhas.insert(i.value(0).toInt(), {i.value(1).toString().trimmed(),
                                                    i.value(2).toDouble()});
        });
    }
    const QString mascara = u"###,##0.00"_s;
    for (const Aberto &a : std::as_const(abertos)) {
        l.linha();
        l.direita(20, QString::number(a.pedido));
        l.esquerda(32, data(a.data));
        l.esquerda(55, a.fornecedor);
        l.direita(190, formatFloat(mascara, a.valor));
        if (!itens)
            continue;
        // QMultiHash hands back the last inserted first: inserted by item descending.
        for (const auto &[descricao, qtd] : linhas.values(a.pedido)) {
            l.linha();
            l.esquerda(30, descricao);
            l.direita(150, formatFloat(mascara, qtd));
        }
        l.linha();
        l.regua(10, 200);
    }
    return l.conclui();
}

} // namespace tarvo::purchasing
