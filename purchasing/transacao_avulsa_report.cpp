#include "purchasing/transacao_avulsa_report.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "purchasing/stock_report_params.h"
#include "stock/grouped_report_drawing.h"
#include "stock/routine_params.h"

#include <QMap>
#include <QSqlQuery>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;
using report::Align;
namespace d = stock::desenho;

struct LinhaTransacao {
    int nivel1 = 0, nivel2 = 0, lanc = 0;
    QString desc1, desc2, unid;
    QDate data;
    double qtdEnt = 0, pesoEnt = 0, qtdSai = 0, pesoSai = 0, qtdCont = 0, pesoCont = 0;
};

} // namespace

db::RowSet PRC_ERP_CONS_TRANSACAO_AVULSA(db::Database &db,
                                         const PRC_ERP_CONS_TRANSACAO_AVULSA_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const QDate inicio = DataParametroRelatorio(u"PDATA_INI"_s, args.PDATA_INI);
    const QDate fim = DataParametroRelatorio(u"PDATA_FIM"_s, args.PDATA_FIM);
    const bool porClasse = OpcaoParametroRelatorio(u"PTIPO_EXIB"_s, args.PTIPO_EXIB, 0, 1) == 1;
    const bool fiscal = OpcaoParametroRelatorio(u"PTIPO_EST"_s, args.PTIPO_EST, 0, 1) == 1;
    const int movimento = OpcaoParametroRelatorio(u"PTIPO_MOV"_s, args.PTIPO_MOV, 0, 3);
    const int produto = args.PPRODUTO;
    const bool agrupado = FlagParametroRelatorio(u"PAGRUPADO"_s, args.PAGRUPADO) && !porClasse;
    const bool contagem = movimento == 3;
    QVariantList params{empresa, filial, QDateTime(inicio, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0)), fiscal ? u"1"_s : u"0"_s};
    QString sql = u"SELECT T.COD_LANC, T.DATA, T.TIPO, I.COD_PROD, P.DESCRICAO, P.UNID, P.CLASSE, "
                  "C.DESCRICAO, P.PESO_LIQ, I.QTD, "_s +
                  (fiscal ? u"I.TIPO_MOVIM, I.QTD_MOVIM "_s
                          : u"I.TIPO_MOVIM_FISICO, I.QTD_MOVIM_FISICO "_s) +
                  u"FROM CE_TRANSACAO_AVULSA T JOIN CE_TRANSACAO_AVULSA_ITEM I ON "
                  "I.COD_EMP = T.COD_EMP AND I.COD_LANC = T.COD_LANC "
                  "JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD "
                  "LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE "
                  "WHERE T.COD_EMP = ? AND T.COD_DIV = ? AND T.DATA >= ? AND T.DATA < ? AND "
                  "T.CE_STATUS = '1' AND (T.TIPO_ESTOQUE = ? OR T.TIPO_ESTOQUE = '2')"_s;
    static const char *const kTipos[] = {"('E','S')", "('E')", "('S')", "('C')"};
    sql += u" AND T.TIPO IN "_s + QLatin1String(kTipos[movimento]);
    sql += FiltroListaCodigos(args.PCLASSE, u"P.CLASSE"_s, params);
    if (produto > 0) {
        sql += u" AND I.COD_PROD = ?"_s;
        params << produto;
    }
    QSqlQuery q = db.exec(sql, params);
    // Keyed in the report's order: class when grouped, line description, date, transaction.
    QMap<std::tuple<QString, QString, int, QDate, int>, LinhaTransacao> linhas;
    while (q.next()) {
        const int classe = q.value(6).toInt();
        const QString descClasse = q.value(7).toString().trimmed();
        LinhaTransacao base;
        base.nivel1 = porClasse ? classe : q.value(3).toInt();
        base.desc1 = porClasse ? descClasse : q.value(4).toString().trimmed();
        base.unid = porClasse ? QString() : q.value(5).toString().trimmed();
        if (agrupado)
            base.nivel2 = classe, base.desc2 = descClasse;
        if (contagem)
            base.lanc = q.value(0).toInt(), base.data = db::toDateTime(q.value(1)).date();
        const auto chave = std::make_tuple(agrupado ? descClasse : QString(), base.desc1,
                                           base.nivel1, base.data, base.lanc);
        auto it = linhas.find(chave);
        if (it == linhas.end())
            it = linhas.insert(chave, base);
        LinhaTransacao &l = *it;
        const double peso = q.value(8).toDouble();
        const QString tipo = q.value(2).toString().trimmed();
        const double qtd = q.value(9).toDouble();
        QString sentido = tipo;
        double movido = qtd;
        if (contagem) {
            l.qtdCont += qtd;
            l.pesoCont += qtd * peso;
            sentido = q.value(10).toString().trimmed();
            movido = q.value(11).toDouble();
        }
        if (sentido == u"E"_s)
            l.qtdEnt += movido, l.pesoEnt += movido * peso;
        else if (sentido == u"S"_s)
            l.qtdSai += movido, l.pesoSai += movido * peso;
    }
    db::RowSet rows;
    rows.columns = {u"COD_NIVEL_1"_s,  u"DESC_NIVEL_1"_s,  u"COD_NIVEL_2"_s, u"DESC_NIVEL_2"_s,
                    u"UNID"_s,         u"DATA"_s,          u"LANC"_s,        u"QTD_ENTRADA"_s,
                    u"PESO_ENTRADA"_s, u"QTD_SAIDA"_s,     u"PESO_SAIDA"_s,  u"QTD_CONTAGEM"_s,
                    u"PESO_CONTAGEM"_s, u"QTD_SALDO"_s,    u"PESO_SALDO"_s};
    for (const LinhaTransacao &l : std::as_const(linhas))
        rows.rows << QVariantList{l.nivel1,
                                  l.desc1,
                                  agrupado ? QVariant(l.nivel2) : QVariant(),
                                  agrupado ? QVariant(l.desc2) : QVariant(),
                                  l.unid,
                                  contagem ? QVariant(l.data) : QVariant(),
                                  contagem ? QVariant(l.lanc) : QVariant(),
                                  ArredondaValor(l.qtdEnt, 3),
                                  ArredondaValor(l.pesoEnt, 3),
                                  ArredondaValor(l.qtdSai, 3),
                                  ArredondaValor(l.pesoSai, 3),
                                  ArredondaValor(l.qtdCont, 3),
                                  ArredondaValor(l.pesoCont, 3),
                                  ArredondaValor(l.qtdEnt - l.qtdSai, 3),
                                  ArredondaValor(l.pesoEnt - l.pesoSai, 3)};
    return rows;
}

namespace {

const QString kQtd = QStringLiteral("#,0.000;-#,0.000");

struct Bloco {
    const char *titulo;
    const char *qtd;
    const char *peso;
};
const Bloco kEntradas{"E N T R A D A S", "QTD_ENTRADA", "PESO_ENTRADA"};
const Bloco kSaidas{"S A Í D A S", "QTD_SAIDA", "PESO_SAIDA"};
const Bloco kSaldo{"S A L D O", "QTD_SALDO", "PESO_SALDO"};
const Bloco kContagem{"C O N T A G E M", "QTD_CONTAGEM", "PESO_CONTAGEM"};

// The column blocks of the movement type, left to right: exits take the entries' place when
// they print alone; the balance prints only with both.
std::vector<Bloco> blocos(const CabecalhoTransacaoAvulsa &c)
{
    const bool contagem = c.tipoMovimento == 3;
    std::vector<Bloco> out;
    if (contagem)
        out.push_back(kContagem);
    if (contagem && c.ocultarEntradasSaidas)
        return out;
    if (c.tipoMovimento != 2)
        out.push_back(kEntradas);
    if (c.tipoMovimento != 1)
        out.push_back(kSaidas);
    if (c.tipoMovimento == 0 || contagem)
        out.push_back(kSaldo);
    return out;
}

constexpr double kInicioBlocos = 108.0;
constexpr double kLarguraBloco = 42.0;

void titulosBlocos(report::Band &b, double y, const std::vector<Bloco> &bl)
{
    const report::Font fb = d::fonte(true);
    for (std::size_t i = 0; i < bl.size(); ++i) {
        const double x = kInicioBlocos + double(i) * kLarguraBloco;
        b.text(x, y, QString::fromUtf8(bl[i].titulo), fb, Align::Center, kLarguraBloco - 2)
            .text(x, y + 4, u"Quantidade"_s, fb, Align::Right, 20)
            .text(x + 21, y + 4, u"Peso Líquido"_s, fb, Align::Right, 20);
    }
}

void valoresBlocos(report::Band &b, double y, const std::vector<Bloco> &bl, bool soma,
                   bool contagemSomada)
{
    const report::Font f = soma ? d::fonte(true) : d::fonte();
    for (std::size_t i = 0; i < bl.size(); ++i) {
        const double x = kInicioBlocos + double(i) * kLarguraBloco;
        const QString qtd = QLatin1String(bl[i].qtd), peso = QLatin1String(bl[i].peso);
        // The counts are listed, never summed.
        if (soma && !contagemSomada && qtd == u"QTD_CONTAGEM"_s)
            continue;
        if (soma)
            b.sum(x, y, 20, qtd, kQtd, f).sum(x + 21, y, 20, peso, kQtd, f);
        else
            b.field(x, y, 20, qtd, kQtd, Align::Right, f)
                .field(x + 21, y, 20, peso, kQtd, Align::Right, f);
    }
}

} // namespace

OpcoesTransacaoAvulsa AjustaOpcoesTransacaoAvulsa(int tipoExibicao, int tipoMovimento)
{
    OpcoesTransacaoAvulsa o;
    o.tipoExibicao = tipoMovimento == 3 ? 0 : tipoExibicao;
    o.exibicaoEditavel = tipoMovimento != 3;
    o.ocultarVisivel = tipoMovimento == 3;
    o.agruparHabilitado = o.tipoExibicao == 0;
    return o;
}

std::optional<QString> DescricaoProdutoEmpresa(db::Database &db, int empresa, int codigo)
{
    const std::optional<QString> d = app::DescricaoProduto(db, empresa, codigo);
    if (!d)
        return std::nullopt;
    return d->trimmed();
}

db::RowSet ConsultaTransacaoAvulsa(db::Database &db, const FiltroTransacaoAvulsa &f)
{
    return PRC_ERP_CONS_TRANSACAO_AVULSA(db, {.PCOD_EMP = f.empresa,
                                              .PCOD_DIV = f.filial,
                                              .PDATA_INI = f.inicio,
                                              .PDATA_FIM = f.fim,
                                              .PTIPO_EXIB = f.tipoExibicao,
                                              .PTIPO_EST = f.tipoEstoque,
                                              .PTIPO_MOV = f.tipoMovimento,
                                              .PCLASSE = f.classes.trimmed(),
                                              .PPRODUTO = f.produto,
                                              .PAGRUPADO = f.agrupado ? u"S"_s : u"N"_s});
}

report::Document ImprimeTransacaoAvulsa(const db::RowSet &rows, const CabecalhoTransacaoAvulsa &c)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double w = r.setup().contentWidthMm();
    const report::Font f = d::fonte();
    const report::Font fb = d::fonte(true);
    const bool contagem = c.tipoMovimento == 3;
    const bool agrupado = c.agrupado && c.tipoExibicao == 0;
    const std::vector<Bloco> bl = blocos(c);
    report::Band &h = r.pageHeader().height(contagem ? 32 : 42);
    d::cabecalhoComum(h, w, u":: Transações Estoque - Consultas ::"_s, c.emissao);
    h.text(0, 11, u"Filial  : "_s + c.filial, f, Align::Left, 135)
        .text(140, 11, u"Tipo de Exibição : "_s + c.exibicao, f)
        .text(0, 15, u"Produto : "_s + c.produto, f, Align::Left, 135)
        .text(140, 15, u"Tipo de Movimentação : "_s + c.estoque, f)
        .text(0, 19, u"Classe  : "_s + c.classes, f, Align::Left, 135)
        .text(140, 19, u"Tipo de Transação : "_s + c.movimento, f)
        .text(0, 23,
              u"Período : "_s + c.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                  c.fim.toString(u"dd/MM/yyyy"_s),
              f)
        .line(0, 28, w, 28);
    const QString total = agrupado || contagem ? u"Total Geral :"_s : u"Total :"_s;
    if (agrupado) {
        r.setGroup(u"COD_NIVEL_2"_s).keepTogether = true;
        r.groupHeader()
            .height(5)
            .field(0, 0.5, 15, u"COD_NIVEL_2"_s, QString(), Align::Left, fb)
            .text(15, 0.5, u"-"_s, fb)
            .field(18, 0.5, 100, u"DESC_NIVEL_2"_s, QString(), Align::Left, fb);
        report::Band &gf = r.groupFooter().height(6).line(0, 0.5, w, 0.5);
        gf.text(0, 1.5, u"Total Classe :"_s, fb);
        valoresBlocos(gf, 1.5, bl, true, false);
    }
    if (contagem) {
        report::GroupLevel &p = r.addGroup(u"COD_NIVEL_1"_s);
        p.header.height(14)
            .field(0, 0.5, 18, u"COD_NIVEL_1"_s, QString(), Align::Left, fb)
            .text(18, 0.5, u"-"_s, fb)
            .field(21, 0.5, 95, u"DESC_NIVEL_1"_s, QString(), Align::Left, fb)
            .text(0, 9, u"Data"_s, fb)
            .text(25, 9, u"Lanc"_s, fb);
        titulosBlocos(p.header, 5, bl);
        p.footer.height(6).line(0, 0.5, w, 0.5).text(0, 1.5, u"Total Produto :"_s, fb);
        valoresBlocos(p.footer, 1.5, bl, true, false);
        r.detail()
            .height(4)
            .field(0, 0.3, 22, u"DATA"_s, u"dd/MM/yyyy"_s, Align::Left, f)
            .field(25, 0.3, 20, u"LANC"_s, QString(), Align::Left, f);
    } else {
        const bool classe = c.tipoExibicao == 1;
        h.text(0, 37, classe ? u"Classe"_s : u"Produto"_s, fb);
        if (!classe)
            h.text(95, 37, u"Unid"_s, fb);
        titulosBlocos(h, 33, bl);
        r.detail()
            .height(4)
            .field(0, 0.3, 15, u"COD_NIVEL_1"_s, QString(), Align::Left, f)
            .text(15, 0.3, u"-"_s, f)
            .field(18, 0.3, 75, u"DESC_NIVEL_1"_s, QString(), Align::Left, f);
        if (!classe)
            r.detail().field(95, 0.3, 12, u"UNID"_s, QString(), Align::Left, f);
    }
    valoresBlocos(r.detail(), 0.3, bl, false, false);
    report::Band &s = r.summary().height(7).line(0, 0.5, w, 0.5);
    s.text(0, 1.5, total, fb);
    for (std::size_t i = 0; i < bl.size(); ++i) {
        const double x = kInicioBlocos + double(i) * kLarguraBloco;
        if (QLatin1String(bl[i].qtd) == u"QTD_CONTAGEM"_s)
            continue;
        s.sum(x, 1.5, 20, QLatin1String(bl[i].qtd), kQtd, fb, report::TextSource::ReportSum)
            .sum(x + 21, 1.5, 20, QLatin1String(bl[i].peso), kQtd, fb,
                 report::TextSource::ReportSum);
    }
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i)
        run.addRow(d::rowOf(rows, i));
    return run.finish();
}

} // namespace tarvo::purchasing
