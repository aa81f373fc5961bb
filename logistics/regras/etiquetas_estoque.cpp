#include "logistics/regras/etiquetas_estoque.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/canvas.h"
#include "framework/report/text_metrics.h"
#include "logistics/etiqueta_gondola.h"
#include "sales/listas_vigentes.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

QString falha(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

report::Font fonteEtq(const QString &familia, double pontos, const QColor &cor = Qt::black,
                   bool negrito = false)
{
    report::Font f;
    f.family = familia;
    f.pointSize = pontos;
    f.colour = cor;
    f.bold = negrito;
    return f;
}

// Texts of a label row drawn where their baseline goes; an empty one draws nothing.
void escreve(report::Canvas &c, double x, double baseline, const QString &texto,
             const report::Font &f, report::Align align = report::Align::Left)
{
    if (texto.isEmpty())
        return;
    c.textOnBaseline(x, baseline, texto, f).align = align;
}

// The text cut until it fits the width.
QString cortaNaLargura(QString texto, const report::Font &f, double larguraMm)
{
    while (texto.size() > 1 && report::textWidthMm(texto, f) > larguraMm)
        texto.chop(1);
    return texto;
}

// The products repeated as the quantity asks, in order.
QList<const ProdutoEtiqueta *> repetidos(const QList<ProdutoEtiqueta> &produtos, int quantidade)
{
    QList<const ProdutoEtiqueta *> out;
    for (const ProdutoEtiqueta &p : produtos)
        for (int n = 0; n < std::max(1, quantidade); ++n)
            out.append(&p);
    return out;
}

report::Element &codigoEan(report::Canvas &c, double x, double y, double largura, double altura,
                           const ProdutoEtiqueta &p)
{
    return c.barcode(x, y, largura, altura, report::BarcodeType::Ean13,
                     DadosEan13Etiqueta(p.proCodBar));
}

// "Descrição": one row of two price labels from its top y.
void linhaDescricao(report::Canvas &c, double y, const ProdutoEtiqueta &esquerda,
                    const ProdutoEtiqueta *direita, bool imprimeMarca)
{
    using report::Align;
    const QString familia = u"Arial Black"_s;
    const report::Font verde = fonteEtq(familia, 12, QColor(0, 128, 0));
    const report::Font vermelho = fonteEtq(familia, 24, Qt::red);
    const report::Font barra = fonteEtq(familia, 10, Qt::red);
    const auto descricao = [](const ProdutoEtiqueta *p) {
        return p ? p->descricao.left(30).trimmed() : QString();
    };
    const auto marca = [imprimeMarca](const ProdutoEtiqueta *p) {
        return p && imprimeMarca ? p->marca : QString();
    };
    const auto preco = [](const ProdutoEtiqueta *p) {
        return p ? formatFloat(u"###,##0.00"_s, p->vrVenda) : QString();
    };
    escreve(c, 10, y + 7, descricao(&esquerda), verde);
    escreve(c, 98, y + 7, u"|"_s, verde);
    escreve(c, 100, y + 7, descricao(direita), verde);
    escreve(c, 199, y + 7, u"|"_s, verde);
    escreve(c, 30, y + 11, marca(&esquerda), verde);
    escreve(c, 98, y + 11, u"|"_s, verde);
    escreve(c, 130, y + 11, marca(direita), verde);
    escreve(c, 199, y + 11, u"|"_s, verde);
    // A price ends at its x.
    escreve(c, 50, y + 21, preco(&esquerda), vermelho, Align::Right);
    escreve(c, 97, y + 21, u"|"_s, vermelho);
    escreve(c, 140, y + 21, preco(direita), vermelho, Align::Right);
    escreve(c, 199, y + 21, u"|"_s, barra);
    c.line(10, y + 25, 200, y + 25);
}

// "8cm x 3cm": the description's lines in its box; with the brand hidden the box runs down
// beside the price, so its lower lines are as narrow as the room left of the price.
void descricaoOitoPorTres(report::Canvas &c, const QString &descricao, bool mostraMarca)
{
    const report::Font f = fonteEtq(u"Arial Black"_s, 13, Qt::black, true);
    const double linha = report::ascentMm(f) + report::descentMm(f);
    const double topo = 0.5;
    const double fundo = topo + (mostraMarca ? 13.76 : 25.4); // 0.5417 or 1 inch
    const double largaAte = topo + 13.76;                      // where the price's room begins
    QStringList linhas = report::wrapText(descricao, f, 101);
    double y = topo;
    for (qsizetype i = 0; i < linhas.size() && y + linha <= fundo + 0.01; ++i) {
        if (y + linha > largaAte + 0.01) {
            // The rest of the text again, in the narrow room.
            const QStringList resto = report::wrapText(linhas.mid(i).join(u' '), f, 52);
            for (const QString &l : resto) {
                if (y + linha > fundo + 0.01)
                    break;
                c.text(2, y, l, f, report::Align::Left, 0, linha);
                y += linha;
            }
            break;
        }
        c.text(2, y, linhas.at(i), f, report::Align::Left, 0, linha);
        y += linha;
    }
}

QList<ItemSelecaoEtiqueta> leItens(QSqlQuery &q)
{
    QList<ItemSelecaoEtiqueta> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

} // namespace

FiltroEtiquetaProduto FiltroSelecaoEtiquetas(bool selecionaItem, FiltroEtiquetas filtro,
                                             const QList<int> &codigos)
{
    using F = FiltroEtiquetaProduto;
    F f;
    f.somenteEtiquetaveis = true;
    if (!selecionaItem)
        return f;
    f.codigos = codigos;
    switch (filtro) {
    case FiltroEtiquetas::Classe:
        f.por = F::Por::Classe;
        f.ordem = F::Ordem::Classe;
        break;
    case FiltroEtiquetas::Produto:
        f.por = F::Por::Produto;
        f.ordem = F::Ordem::Descricao;
        break;
    case FiltroEtiquetas::Setor:
        f.por = F::Por::Local;
        f.ordem = F::Ordem::Local;
        break;
    case FiltroEtiquetas::Fabricante:
        f.por = F::Por::Fabricante;
        f.ordem = F::Ordem::Fabricante;
        break;
    }
    return f;
}

QList<ItemSelecaoEtiqueta> ItensSelecaoEtiquetas(db::Database &db, FiltroEtiquetas filtro,
                                                 const QString &pesquisa)
{
    const db::Dialect &d = db.dialect();
    const auto contem = [&d](const QString &coluna) {
        return u" AND "_s + d.foldExpression(coluna) + db::likeOperator(d.foldExpression(u"?"_s));
    };
    const QVariantList valores{db::currentCompany(), db::likeContains(pesquisa.trimmed())};
    QString sql;
    switch (filtro) {
    case FiltroEtiquetas::Classe:
        sql = u"SELECT C.COD_CLASSES, C.DESCRICAO FROM CE_CLASSES C WHERE C.COD_EMP = ?"
              " AND C.IMP_ETIQ = 'S'"_s +
              contem(u"C.DESCRICAO"_s) + u" ORDER BY C.DESCRICAO, C.COD_CLASSES"_s;
        break;
    case FiltroEtiquetas::Produto:
        sql = u"SELECT P.COD_PROD, P.DESCRICAO FROM CE_PRODUTOS P JOIN CE_CLASSES C ON"
              " (C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE) WHERE P.COD_EMP = ?"
              " AND C.IMP_ETIQ = 'S'"_s +
              contem(u"P.DESCRICAO"_s) + u" ORDER BY P.DESCRICAO, P.COD_PROD"_s;
        break;
    case FiltroEtiquetas::Setor:
        sql = u"SELECT L.COD_LOCAL, L.DESCRICAO FROM CE_LOCAL L WHERE L.COD_EMP = ?"_s +
              contem(u"L.DESCRICAO"_s) + u" ORDER BY L.DESCRICAO, L.COD_LOCAL"_s;
        break;
    case FiltroEtiquetas::Fabricante:
        sql = u"SELECT F.COD_FABRIC, F.DESCRICAO FROM CE_FABRICANTE F WHERE F.COD_EMP = ?"_s +
              contem(u"F.DESCRICAO"_s) + u" ORDER BY F.DESCRICAO, F.COD_FABRIC"_s;
        break;
    }
    QSqlQuery q = db.exec(sql, valores);
    return leItens(q);
}

QStringList ListasPrecoEtiquetas(db::Database &db)
{
    db::Dataset listas(db);
    sales::CarregaListasPrecoVigentes(listas);
    QStringList out{QString()};
    for (listas.First(); !listas.Eof(); listas.Next())
        out << listas.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed();
    return out;
}

QString HabDigDescrProdutoEtiquetas(db::Database &db)
{
    return db.scalar(u"SELECT HAB_DIG_DESCR_PRODUTO FROM CE_PARAMETRO"_s).toString().trimmed();
}

QString ProCodBarEtiqueta(const QString &procodbar)
{
    const QString codigo = procodbar.trimmed();
    const qsizetype n = codigo.size();
    if (n == 8 || n == 12 || n == 13 || n == 14)
        return codigo;
    return codigo.rightJustified(12, u'0');
}

QString DadosEan13Etiqueta(const QString &proCodBar)
{
    const QString codigo = proCodBar.trimmed();
    // An EAN-8 carries its check digit: zeros before it give the same number in 13 digits.
    if (codigo.size() == 8)
        return codigo.rightJustified(13, u'0').left(12);
    // Past 13 digits only leading zeros may go: any other digit would print another product.
    qsizetype inicio = 0;
    while (codigo.size() - inicio > 13 && codigo[inicio] == u'0')
        ++inicio;
    if (codigo.size() - inicio > 13)
        throw Error(u"O código de barras %1 (PROCODBAR) tem mais dígitos do que um EAN-13"
                    " comporta."_s.arg(codigo));
    return codigo.mid(inicio, 12).rightJustified(12, u'0');
}

QList<ProdutoEtiqueta> ProdutosEtiquetas(db::Database &db, const FiltroEtiquetaProduto &filtro,
                                         const QString &listaPreco)
{
    static const char *const colunas[] = {"PROD.COD_PROD", "PROD.CLASSE", "PROD.LOCALIZA",
                                          "PROD.FABRICANTE"};
    const QString lista = listaPreco.trimmed();
    QString sql =
        u"SELECT PROD.COD_PROD, PROD.DESCRICAO, PROD.UNID, PROD.PROCODBAR, PROD.VR_VENDA,"
        " MC.DESCRICAO, LI.VR_VENDA, PROD.CLASSE, PROD.LOCALIZA, PROD.FABRICANTE"
        " FROM CE_PRODUTOS PROD"
        " JOIN CE_CLASSES CL ON (CL.COD_EMP = PROD.COD_EMP AND CL.COD_CLASSES = PROD.CLASSE)"
        // A product without a brand still prints, as it does on custom and shelf labels.
        " LEFT JOIN CE_MARCAS MC ON (MC.COD_EMP = PROD.COD_EMP AND MC.COD_MARCAS = PROD.MARCA)"
        " LEFT JOIN VD_LISTAPRECO_ITEM LI ON (LI.COD_EMP = PROD.COD_EMP AND LI.COD_LSTPRC = ?"
        " AND LI.COD_PROD = PROD.COD_PROD)"
        " WHERE PROD.COD_EMP = ? AND PROD.INC_ICM = 'S' AND CL.IMP_ETIQ = 'S'"_s;
    QVariantList valores{lista, db::currentCompany()};
    if (!filtro.codigos.isEmpty()) {
        QStringList marcas;
        for (int codigo : filtro.codigos) {
            marcas << u"?"_s;
            valores << codigo;
        }
        sql += u" AND %1 IN (%2)"_s.arg(QLatin1String(colunas[int(filtro.por)]),
                                        marcas.join(u", "_s));
    }
    // Sorted here: an ORDER BY on a description index would walk the company's whole product
    // table for a handful of chosen codes.
    sql += u" ORDER BY PROD.COD_PROD"_s;
    QSqlQuery q = db.exec(sql, valores);
    struct Linha {
        ProdutoEtiqueta produto;
        QVariant chave;
    };
    std::vector<Linha> linhas;
    while (q.next()) {
        ProdutoEtiqueta p;
        p.codProd = q.value(0).toInt();
        p.descricao = q.value(1).toString().trimmed();
        p.unid = q.value(2).toString().trimmed();
        p.proCodBar = ProCodBarEtiqueta(q.value(3).toString());
        p.marca = q.value(5).toString().trimmed();
        p.vrVenda = ArredondaValor(q.value(4).toDouble(), 2);
        const double precoLista = ArredondaValor(q.value(6).toDouble(), 2);
        if (!lista.isEmpty() && precoLista > 0)
            p.vrVenda = precoLista;
        QVariant chave;
        switch (filtro.ordem) {
        case FiltroEtiquetaProduto::Ordem::Codigo:
            break;
        case FiltroEtiquetaProduto::Ordem::Descricao:
            chave = q.value(1).toString();
            break;
        case FiltroEtiquetaProduto::Ordem::Classe:
            chave = q.value(7);
            break;
        case FiltroEtiquetaProduto::Ordem::Local:
            chave = q.value(8);
            break;
        case FiltroEtiquetaProduto::Ordem::Fabricante:
            chave = q.value(9);
            break;
        }
        linhas.push_back({p, chave});
    }
    // Within a key the products stay by code; a product without the key's value comes first.
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        if (a.chave.isNull() || b.chave.isNull())
            return a.chave.isNull() && !b.chave.isNull();
        if (a.chave.typeId() == QMetaType::QString || b.chave.typeId() == QMetaType::QString)
            return a.chave.toString() < b.chave.toString();
        return a.chave.toLongLong() < b.chave.toLongLong();
    });
    QList<ProdutoEtiqueta> out;
    for (const Linha &l : linhas)
        out.append(l.produto);
    return out;
}

QString PrecoTextoArgox(const ProdutoEtiqueta &produto)
{
    return produto.unid + u" - "_s + formatFloat(produto.vrVenda, 2, false);
}

QStringList LinhasDescricaoQuatroColunas(const QString &descricao)
{
    return {descricao.mid(0, 16), descricao.mid(16, 16)};
}

QString ValidadeEtiqueta(bool marcada, const QDate &mesAno)
{
    return marcada ? u"VAL"_s + mesAno.toString(u"MM/yyyy"_s) : QString();
}

int QuantidadeEtiquetas(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 1;
}

report::Document EtiquetasDescricao(const QList<ProdutoEtiqueta> &produtos, bool imprimeMarca)
{
    report::Canvas c(report::PageSetup::a4());
    for (qsizetype i = 0; i < produtos.size(); i += 2) {
        const qsizetype linha = (i / 2) % 10;
        if (linha == 0)
            c.newPage();
        const ProdutoEtiqueta *direita = i + 1 < produtos.size() ? &produtos.at(i + 1) : nullptr;
        linhaDescricao(c, 10 + 25.0 * double(linha), produtos.at(i), direita, imprimeMarca);
    }
    return c.takeDocument();
}

report::Document EtiquetasCodigoBarras(const QList<ProdutoEtiqueta> &produtos, int quantidade)
{
    constexpr double kLargura = 70.884;
    constexpr double kAlturaEtiqueta = 25.4;
    constexpr double kColunas[] = {1.829, 72.713};
    constexpr double kTopo = 10.871;
    constexpr int kLinhas = 10; // of 25.4 mm in the 262.129 mm between the margins
    report::Canvas c(
        report::PageSetup::custom(219.355, 283.871).margins(1.829, 10.871, 4.877, 10.871));
    const report::Font courier = fonteEtq(u"Courier New"_s, 7);
    const QList<const ProdutoEtiqueta *> etiquetas = repetidos(produtos, quantidade);
    for (qsizetype i = 0; i < etiquetas.size(); ++i) {
        const qsizetype naPagina = i % (2 * kLinhas);
        if (naPagina == 0)
            c.newPage();
        const double x = kColunas[naPagina % 2];
        const double y = kTopo + kAlturaEtiqueta * double(naPagina / 2);
        const ProdutoEtiqueta &p = *etiquetas.at(i);
        codigoEan(c, x + (kLargura - 39.158) / 2, y + 1, 39.158, 19.844, p);
        c.text(x, y + 21.2, cortaNaLargura(p.descricao, courier, kLargura), courier, report::Align::Center,
               kLargura, 3);
    }
    return c.takeDocument();
}

report::Document EtiquetasArgoxOitoPorTres(const QList<ProdutoEtiqueta> &produtos,
                                           bool mostraMarca)
{
    report::Canvas c(report::PageSetup::custom(104.902, 29.972).margins(0, 0, 0, 0));
    const report::Font marca = fonteEtq(u"Arial Black"_s, 10, Qt::black, true);
    const report::Font preco = fonteEtq(u"Arial Black"_s, 24, Qt::black, true);
    const report::Font codigo = fonteEtq(u"Arial Black"_s, 9);
    for (const ProdutoEtiqueta &p : produtos) {
        c.newPage();
        descricaoOitoPorTres(c, p.descricao, mostraMarca);
        if (mostraMarca)
            escreve(c, 2, 19, cortaNaLargura(p.marca, marca, 50), marca);
        escreve(c, 103, 22.5, PrecoTextoArgox(p), preco, report::Align::Right);
        escreve(c, 103, 28.5, p.proCodBar, codigo, report::Align::Right);
    }
    return c.takeDocument();
}

report::Document EtiquetasArgoxQuatroColunas(const QList<ProdutoEtiqueta> &produtos,
                                             int quantidade, const QString &validade)
{
    constexpr double kColunas[] = {0, 25.999, 51.999, 77.998};
    report::Canvas c(report::PageSetup::custom(106.68, 33.02).margins(0, 0, 0, 0));
    const report::Font narrow = fonteEtq(u"Arial Narrow"_s, 8);
    // Every piece turned to read from the bottom up: its box is one line wide.
    const auto virado = [&c, &narrow](double x, double y, double w, double h, const QString &t) {
        if (t.isEmpty())
            return;
        c.text(x, y, t, narrow, report::Align::Left, w, h).rotationDeg = 90;
    };
    const QList<const ProdutoEtiqueta *> etiquetas = repetidos(produtos, quantidade);
    for (qsizetype i = 0; i < etiquetas.size(); ++i) {
        if (i % 4 == 0)
            c.newPage();
        const double x = kColunas[i % 4];
        const ProdutoEtiqueta &p = *etiquetas.at(i);
        const QStringList linhas = LinhasDescricaoQuatroColunas(p.descricao);
        virado(x + 1.0, 1.5, 3.2, 30, linhas.at(0));
        virado(x + 4.2, 1.5, 3.2, 30, linhas.at(1));
        virado(x + 7.4, 1.5, 3.2, 30, u"COD "_s + QString::number(p.codProd));
        virado(x + 10.58, 3.97, 3.70, 13.49, validade);
        codigoEan(c, x + 14.6, 1.5, 10.4, 30, p).rotationDeg = 90;
    }
    return c.takeDocument();
}

bool ImprimeEtiquetasGondola(db::Database &db, const FiltroEtiquetaProduto &filtro, int filial,
                             const QString &listaPreco, int copias,
                             const DestinosEtiqueta &destinos)
{
    std::optional<int> codLayout;
    try {
        codLayout = LayoutEtiquetaDoTipo(db, filial, int(TipoEtiqueta::Gondola));
    } catch (const std::exception &e) {
        MensagemSistema(
            u"ERRO ao pesquisar layout personalizado da etiqueta gôndola!\rMsg.Original: "_s +
                falha(e),
            u"E"_s);
        return false;
    }
    if (!codLayout) {
        MensagemSistema(u"Não existe layout de etiqueta gôndola criado!\rNecessário a criação em"
                        " Comercial - Vendas - Processos - Layout Etiquetas"_s,
                        u"I"_s);
        return false;
    }
    QStringList codigos;
    for (int codigo : filtro.codigos)
        codigos << QString::number(codigo);
    db::RowSet dados;
    try {
        dados = PRC_ERP_CONS_ETIQUETA_GONDOLA(
            db, {.PCOD_EMP = db::currentCompany(),
                 .PCOD_PROD = 0,
                 .PCOD_LSTPRC = listaPreco.trimmed(),
                 .PTIPO = 0,
                 .PFILTRO_POR = int(filtro.por),
                 .PFILTRO_CODIGOS = u"("_s + codigos.join(u","_s) + u")"_s,
                 .PFILTRO_ORDEM = int(filtro.ordem)});
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar dados dos produtos para impressão de etiqueta"
                        " gôndola!\rMsg.Original: "_s +
                            falha(e),
                        u"E"_s);
        return false;
    }
    if (dados.isEmpty()) {
        MensagemSistema(u"Nenhum produto encontrado para impressão das etiquetas."_s, u"I"_s);
        return false;
    }
    report::Document etiquetas;
    try {
        const LayoutEtiquetaCarregado layout =
            CarregaLayoutEtiqueta(db, *codLayout, int(TipoEtiqueta::Gondola));
        etiquetas = MontaEtiquetasLayout(layout.design, int(TipoEtiqueta::Gondola), dados,
                                         std::max(1, copias));
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao carregar o layout da etiqueta gôndola!\rMsg.Original: "_s +
                            falha(e),
                        u"E"_s);
        return false;
    }
    try {
        if (!destinos.impressora)
            throw Error(u"nenhuma impressora de etiquetas disponível."_s);
        destinos.impressora(etiquetas, ImpressoraEtiquetaUsuario(db));
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao imprimir etiqueta. Verifique impressora configurada."
                        " Msg.Original : "_s +
                            falha(e),
                        u"E"_s);
        return false;
    }
    return true;
}

} // namespace tarvo::logistics
