// The billing centre's pages on the order list: their grids, the "VALIDAR" runs, the releases,
// the complementary orders, the finalisation and the side windows.

#include "sales/ui/frm_central_faturamento.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/window_opener.h"
#include "receivables/tdm_crp.h"
#include "sales/central_faturamento_comercial.h"
#include "sales/central_faturamento_desbloqueio.h"
#include "sales/central_faturamento_estoque.h"
#include "sales/central_faturamento_finalizacao.h"
#include "sales/central_faturamento_financeiro.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/frm_data.h"
#include "sales/ui/frm_desbloqueio.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The grid titles of the order list's fields.
struct CentralPaginaColuna {
    const char *campo;
    const char *titulo;
};
const CentralPaginaColuna kCentralPaginaColunas[] = {
    {"SELECIONA", "Selecionar"},
    {"COD_DIV", "Filial"},
    {"COD_PED", "Pedido"},
    {"COD_CLI", "Cód Cliente"},
    {"NOME_FANTASIA", "Cliente"},
    {"VALIDACAO_FINANCEIRO", "Validação"},
    {"VALIDACAO_REGRAS_COMERCIAIS", "Validação"},
    {"VALIDACAO_SALDO_ESTOQUE", "Validação"},
    {"VALIDACAO_PEDIDO_COMPLEMENTAR", "Validação Pedido Complementar"},
    {"VALIDACAO_PEDIDO", "Validação"},
    {"RETORNO_FINALIZACAO", "Retorno"},
    {"DATA", "Data de Emissão"},
    {"DT_ENTREGA", "Data de Entrega"},
    {"DT_LOTE_EXIB", "Data do Lote"},
    {"SITUACAO_DESC", "Situação"},
    {"VENDEDOR", "Vendedor"},
    {"APELIDO_TIPO_MOVTO", "Tipo de Movimento"},
    {"BAIRRO", "Bairro"},
    {"CIDADE", "Cidade"},
    {"COD_LOTE", "Lote"},
    {"ITINERARIO", "Itinerário"},
    {"VR_PEDIDO", "Vr. Pedido"},
    {"PESO_BRUTO_TOT", "Peso Bruto"},
    {"PESO_LIQ_TOT", "Peso Líquido"},
    // Items.
    {"ITEM", "Item"},
    {"COD_PROD_EXIB", "Produto"},
    {"DESCRICAO", "Descrição"},
    {"UNID", "Unid."},
    {"QTD", "Qtd."},
    {"QTD_SOLIC", "Qtd. Solicitada"},
    {"QTDCONF_FAT", "Qtd. Conferida"},
    {"QTD_PEDIDO", "Qtd. Pedido"},
    {"QTD_PEDIDO_COMP", "Qtd. Complementar"},
    {"VR_UNIT", "Vr. Unitário"},
    {"VR_TOTAL", "Vr. Total"},
    {"CANCELADO_DESC", "Cancelado"},
};

QString CentralPaginaTitulo(const QString &campo)
{
    for (const CentralPaginaColuna &c : kCentralPaginaColunas)
        if (campo == QLatin1String(c.campo))
            return QString::fromUtf8(c.titulo);
    return campo;
}

// The columns every order grid shows after its page's own.
QStringList CentralPaginaCamposComuns()
{
    return {u"DATA"_s,      u"DT_ENTREGA"_s,         u"SITUACAO_DESC"_s,
            u"VENDEDOR"_s,  u"APELIDO_TIPO_MOVTO"_s, u"BAIRRO"_s,
            u"CIDADE"_s,    u"COD_LOTE"_s,           u"ITINERARIO"_s,
            u"VR_PEDIDO"_s, u"PESO_BRUTO_TOT"_s,     u"PESO_LIQ_TOT"_s};
}

// Result cells: black when empty, green for "OK" (anywhere in the text on the complementary
// grid), red otherwise; the selection column as a check box.
class CentralPaginaDelegate : public QStyledItemDelegate {
public:
    CentralPaginaDelegate(bool contemOk, QObject *parent)
        : QStyledItemDelegate(parent), contemOk_(contemOk)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *model = qobject_cast<const db::DatasetModel *>(index.model());
        const db::Field *f = model ? model->fieldAt(index.column()) : nullptr;
        if (!f)
            return;
        const QString nome = f->FieldName();
        const QString texto = index.data().toString().trimmed();
        if (nome == u"SELECIONA"_s) {
            // The stored flag: the grid shows it as "Sim" or "Não".
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = index.data(Qt::EditRole).toString().trimmed() == u"S"_s
                                     ? Qt::Checked
                                     : Qt::Unchecked;
            option->text.clear();
            option->displayAlignment = Qt::AlignCenter;
            return;
        }
        if (!nome.startsWith(u"VALIDACAO_"_s) && nome != u"RETORNO_FINALIZACAO"_s)
            return;
        if (texto.isEmpty())
            return;
        const bool ok = contemOk_ && nome == u"VALIDACAO_PEDIDO_COMPLEMENTAR"_s
                            ? texto.contains(u"OK"_s)
                            : texto == u"OK"_s;
        option->palette.setColor(QPalette::Text, ok ? QColor(0, 128, 0) : QColor(200, 0, 0));
        option->palette.setColor(QPalette::HighlightedText,
                                 ok ? QColor(170, 255, 170) : QColor(255, 200, 200));
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        auto *dm = qobject_cast<db::DatasetModel *>(model);
        const db::Field *f = dm ? dm->fieldAt(index.column()) : nullptr;
        if (f && f->FieldName() == u"SELECIONA"_s && !dm->isReadOnly() &&
            (event->type() == QEvent::MouseButtonRelease ||
             (event->type() == QEvent::KeyPress &&
              static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space))) {
            db::Dataset &lista = *dm->dataset();
            dm->setCurrentRow(index.row());
            lista.Edit();
            db::Field &sel = lista.FieldByName(u"SELECIONA"_s);
            sel.SetAsString(sel.AsString() == u"S"_s ? u"N"_s : u"S"_s);
            lista.Post();
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    bool contemOk_;
};

// Enter on a grid runs what its double click runs.
class CentralPaginaEnter : public QObject {
public:
    CentralPaginaEnter(QTableView *grade, std::function<void()> acao)
        : QObject(grade), acao_(std::move(acao))
    {
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
            return false;
        acao_();
        return true;
    }

private:
    std::function<void()> acao_;
};

void CentralPaginaFormata(db::Dataset &lista)
{
    for (int i = 0; i < lista.FieldCount(); ++i) {
        db::Field &f = lista.Fields(i);
        if (f.DataType() == db::FieldType::DateTime)
            f.SetDisplayFormat(u"dd/mm/yyyy"_s);
        else if (f.FieldName().startsWith(u"PESO_"_s))
            f.SetDisplayFormat(u"#,##0.000"_s);
        else if (f.DataType() == db::FieldType::Float)
            f.SetDisplayFormat(u"#,##0.00"_s);
        f.SetDisplayLabel(CentralPaginaTitulo(f.FieldName()));
    }
}

} // namespace

QTableView *TfrmCentralFaturamento::criaGradePedidos(const QString &nome, const QStringList &campos,
                                                     bool ordena)
{
    // Titles and number formats of the lists (the fields survive every search).
    CentralPaginaFormata(central_->cdsPedidos);
    CentralPaginaFormata(central_->cdsItens);
    auto *grade = new QTableView;
    grade->setObjectName(nome);
    QList<db::DatasetModel::Column> colunas;
    QStringList todos = campos;
    if (!todos.contains(u"COD_PED"_s)) {
        const QStringList chaves{u"COD_DIV"_s, u"COD_PED"_s, u"COD_CLI"_s, u"NOME_FANTASIA"_s};
        const bool selecao = todos.value(0) == u"SELECIONA"_s;
        QStringList inicio = selecao ? QStringList{u"SELECIONA"_s} : QStringList{};
        inicio += chaves;
        for (const QString &c : campos)
            if (c != u"SELECIONA"_s && c != u"DT_LOTE_EXIB"_s)
                inicio << c;
        todos = inicio;
    }
    QStringList comuns = CentralPaginaCamposComuns();
    if (campos.contains(u"DT_LOTE_EXIB"_s))
        comuns.insert(2, u"DT_LOTE_EXIB"_s);
    todos += comuns;
    for (const QString &c : std::as_const(todos))
        colunas.append({c, CentralPaginaTitulo(c)});
    auto *modelo = new db::DatasetModel(&central_->cdsPedidos, grade);
    modelo->setColumns(colunas);
    modelo->setReadOnly(!campos.contains(u"SELECIONA"_s));
    modelos_ << modelo;
    grade->setModel(modelo);
    grade->setItemDelegate(
        new CentralPaginaDelegate(nome == u"wwdbgrdPedidoComplementar"_s, grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setVisible(false);
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->horizontalHeader()->setStretchLastSection(false);
    grade->setAlternatingRowColors(true);
    for (int c = 0; c < colunas.size(); ++c) {
        const QString &f = colunas[c].field;
        const int largura = f == u"NOME_FANTASIA"_s || f.startsWith(u"VALIDACAO_"_s) ||
                                    f == u"RETORNO_FINALIZACAO"_s
                                ? 220
                            : f == u"SELECIONA"_s ? 70
                            : f == u"APELIDO_TIPO_MOVTO"_s || f == u"ITINERARIO"_s ||
                                    f == u"VENDEDOR"_s || f == u"CIDADE"_s
                                ? 140
                            : f == u"DATA"_s || f == u"DT_ENTREGA"_s || f == u"DT_LOTE_EXIB"_s
                                ? 115
                                : 100;
        grade->setColumnWidth(c, largura);
    }
    if (ordena) {
        auto *ordem = new TRyGridTitleOrderController(grade);
        ordem->setParent(grade);
        ordem->AddIgnoredFields({u"EXPAND"_s});
    }
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
            [modelo](const QModelIndex &atual) {
                if (atual.isValid())
                    modelo->setCurrentRow(atual.row());
            });
    return grade;
}

QTableView *TfrmCentralFaturamento::criaGradeItens(const QString &nome, const QStringList &campos)
{
    auto *grade = new QTableView;
    grade->setObjectName(nome);
    QStringList todos{u"ITEM"_s, u"COD_PROD_EXIB"_s, u"DESCRICAO"_s,  u"UNID"_s,
                      u"QTD"_s,  u"QTD_SOLIC"_s,     u"QTDCONF_FAT"_s};
    todos += campos;
    todos << u"VR_UNIT"_s << u"VR_TOTAL"_s << u"CANCELADO_DESC"_s;
    QList<db::DatasetModel::Column> colunas;
    for (const QString &c : std::as_const(todos))
        colunas.append({c, CentralPaginaTitulo(c)});
    auto *modelo = new db::DatasetModel(&central_->cdsItens, grade);
    modelo->setColumns(colunas);
    modelo->setReadOnly(true);
    modelos_ << modelo;
    grade->setModel(modelo);
    grade->setItemDelegate(new CentralPaginaDelegate(nome == u"wwdbgrdItensPedidoComp"_s, grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setVisible(false);
    grade->verticalHeader()->setDefaultSectionSize(22);
    for (int c = 0; c < colunas.size(); ++c)
        grade->setColumnWidth(c, colunas[c].field == u"DESCRICAO"_s ||
                                         colunas[c].field.startsWith(u"VALIDACAO_"_s)
                                     ? 240
                                     : 95);
    return grade;
}

QButtonGroup *TfrmCentralFaturamento::criaFiltroValidacao(const QString &nome,
                                                          PaginaCentralFaturamento pagina,
                                                          QWidget *parent, QHBoxLayout *linha)
{
    auto *grupo = new QButtonGroup(this);
    grupo->setObjectName(nome);
    linha->addWidget(new QLabel(u"Exibir pedidos "_s, parent));
    int id = 0;
    for (const QString &texto : {u"Todos"_s, u"Bloqueados"_s, u"Validados"_s}) {
        auto *b = new QRadioButton(texto, parent);
        b->setObjectName(nome + QString::number(id));
        grupo->addButton(b, id++);
        linha->addWidget(b);
    }
    grupo->button(kFiltroCentralTodos)->setChecked(true);
    connect(grupo, &QButtonGroup::idClicked, this,
            [this, pagina](int indice) { central_->FiltraPedidosPagina(pagina, indice); });
    return grupo;
}

namespace {

QPushButton *CentralPaginaBotao(const char *nome, const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    // Never narrower than its caption ("Desbloquear Pedido").
    b->setMinimumWidth(std::max(110, b->sizeHint().width()));
    return b;
}

QProgressBar *CentralPaginaProgresso(const char *nome, QWidget *parent)
{
    auto *p = new QProgressBar(parent);
    p->setObjectName(QString::fromLatin1(nome));
    p->setValue(0);
    p->setMinimumWidth(150);
    return p;
}

QLabel *CentralPaginaTotal(const char *nome, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    // Room for "Total de 9999 pedidos" before the first count arrives.
    l->setMinimumWidth(160);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

QWidget *TfrmCentralFaturamento::criaAtualizarDados()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    auto *hoje =
        CentralPaginaBotao("cxbtnAtualizarHoje", u"Atualizar todos para a data de hoje"_s, w);
    auto *lote =
        CentralPaginaBotao("cxbtnAtualizarLote", u"Atualizar todos para a data do lote"_s, w);
    lblTotalPedidosAtualizarDados = CentralPaginaTotal("lblTotalPedidosAtualizarDados", w);
    topo->addWidget(hoje);
    topo->addWidget(lote);
    topo->addStretch();
    topo->addWidget(lblTotalPedidosAtualizarDados);
    l->addLayout(topo);
    wwdbgrdAtualizarDados = criaGradePedidos(u"wwdbgrdAtualizarDados"_s, {u"DT_LOTE_EXIB"_s}, true);
    l->addWidget(wwdbgrdAtualizarDados, 1);
    cxbtnAlterarDataEntrega = hoje;
    const auto contexto = [this] {
        ContextoDesbloqueioCentral ctx = ContextoDesbloqueioDaCentral(*central_);
        ctx.FiltraPagina = [this](PaginaValidacaoCentral) {
            central_->FiltraPedidosPagina(PaginaCentralFaturamento::DataEntrega, 0);
        };
        ctx.PerguntaData = [this] { return PerguntaNovaDataEntrega(db_, this); };
        return ctx;
    };
    connect(hoje, &QPushButton::clicked, this, [contexto] {
        ContextoDesbloqueioCentral ctx = contexto();
        cxbtnAtualizarHojeClick(ctx);
    });
    connect(lote, &QPushButton::clicked, this, [contexto] {
        ContextoDesbloqueioCentral ctx = contexto();
        cxbtnAtualizarLoteClick(ctx);
    });
    const auto alteraData = [contexto] {
        ContextoDesbloqueioCentral ctx = contexto();
        wwdbgrdAtualizarDadosDblClick(ctx);
    };
    connect(wwdbgrdAtualizarDados, &QTableView::doubleClicked, this, alteraData);
    new CentralPaginaEnter(wwdbgrdAtualizarDados, alteraData);
    return w;
}

QWidget *TfrmCentralFaturamento::criaFinanceiro()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    wwrdgFiltroValidacoesFinanceiras = criaFiltroValidacao(
        u"wwrdgFiltroValidacoesFinanceiras"_s, PaginaCentralFaturamento::Financeiro, w, topo);
    topo->addSpacing(12);
    cxbtnValidarFinanceiro = CentralPaginaBotao("cxbtnValidarFinanceiro", u"VALIDAR"_s, w);
    cxpgbFinanceiro = CentralPaginaProgresso("cxpgbFinanceiro", w);
    cxbtnDesbloquearPedidoFinanceiro =
        CentralPaginaBotao("cxbtnDesbloquearPedidoFinanceiro", u"Desbloquear Pedido"_s, w);
    topo->addWidget(cxbtnValidarFinanceiro);
    topo->addWidget(cxpgbFinanceiro);
    topo->addWidget(cxbtnDesbloquearPedidoFinanceiro);
    topo->addStretch();
    l->addLayout(topo);
    auto *lados = new QHBoxLayout;
    cxbtnCadCliente = CentralPaginaBotao("cxbtnCadCliente", u"Cadastro de Clientes"_s, w);
    cxbtnTitulosCliente = CentralPaginaBotao("cxbtnTitulosCliente", u"Títulos por Cliente"_s, w);
    cxbtnGestaoPedido = CentralPaginaBotao("cxbtnGestaoPedido", u"Gestão do pedido"_s, w);
    lblTotalPedidosFinanceiro = CentralPaginaTotal("lblTotalPedidosFinanceiro", w);
    lados->addWidget(cxbtnCadCliente);
    lados->addWidget(cxbtnTitulosCliente);
    lados->addWidget(cxbtnGestaoPedido);
    lados->addStretch();
    lados->addWidget(lblTotalPedidosFinanceiro);
    l->addLayout(lados);
    wwdbgrdValidacoesFinanceiro =
        criaGradePedidos(u"wwdbgrdValidacoesFinanceiro"_s, {u"VALIDACAO_FINANCEIRO"_s}, true);
    l->addWidget(wwdbgrdValidacoesFinanceiro, 1);
    connect(cxbtnValidarFinanceiro, &QPushButton::clicked, this,
            [this] { cxbtnValidarFinanceiroClick(); });
    connect(cxbtnDesbloquearPedidoFinanceiro, &QPushButton::clicked, this,
            [this] { cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::Financeiro); });
    connect(wwdbgrdValidacoesFinanceiro, &QTableView::doubleClicked, this,
            [this] { cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::Financeiro); });
    new CentralPaginaEnter(wwdbgrdValidacoesFinanceiro, [this] {
        cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::Financeiro);
    });
    connect(cxbtnCadCliente, &QPushButton::clicked, this, [this] { cxbtnCadClienteClick(); });
    connect(cxbtnTitulosCliente, &QPushButton::clicked, this,
            [this] { cxbtnTitulosClienteClick(); });
    connect(cxbtnGestaoPedido, &QPushButton::clicked, this, [this] { cxbtnGestaoPedidoClick(); });
    return w;
}

QWidget *TfrmCentralFaturamento::criaRegrasComerciais()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    wwrdgFiltroValidacoesRegrasComerciais =
        criaFiltroValidacao(u"wwrdgFiltroValidacoesRegrasComerciais"_s,
                            PaginaCentralFaturamento::RegrasComerciais, w, topo);
    topo->addSpacing(12);
    cxbtnValidarRegrasComerciais =
        CentralPaginaBotao("cxbtnValidarRegrasComerciais", u"VALIDAR"_s, w);
    cxpgbRegrasComerciais = CentralPaginaProgresso("cxpgbRegrasComerciais", w);
    cxbtnDesbloquearPedidoRegrasComerciais =
        CentralPaginaBotao("cxbtnDesbloquearPedidoRegrasComerciais", u"Desbloquear Pedido"_s, w);
    lblTotalPedidosRegrasComerciais = CentralPaginaTotal("lblTotalPedidosRegrasComerciais", w);
    // The filter and the count on one line, the actions under them: in one line they would
    // be wider than a 1280-pixel screen leaves.
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(cxbtnValidarRegrasComerciais);
    acoes->addWidget(cxpgbRegrasComerciais);
    acoes->addWidget(cxbtnDesbloquearPedidoRegrasComerciais);
    acoes->addStretch();
    topo->addStretch();
    topo->addWidget(lblTotalPedidosRegrasComerciais);
    l->addLayout(topo);
    l->addLayout(acoes);
    auto *divisao = new QSplitter(Qt::Vertical, w);
    wwdbgrdValidacoesComerciais = criaGradePedidos(u"wwdbgrdValidacoesComerciais"_s,
                                                   {u"VALIDACAO_REGRAS_COMERCIAIS"_s}, true);
    wwdbgrdItensRegrasComerciais =
        criaGradeItens(u"wwdbgrdItensRegrasComerciais"_s, {u"VALIDACAO_REGRAS_COMERCIAIS"_s});
    divisao->addWidget(wwdbgrdValidacoesComerciais);
    divisao->addWidget(wwdbgrdItensRegrasComerciais);
    divisao->setSizes({300, 160});
    l->addWidget(divisao, 1);
    connect(cxbtnValidarRegrasComerciais, &QPushButton::clicked, this,
            [this] { cxbtnValidarRegrasComerciaisClick(); });
    connect(cxbtnDesbloquearPedidoRegrasComerciais, &QPushButton::clicked, this,
            [this] { cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::RegrasComerciais); });
    connect(wwdbgrdValidacoesComerciais, &QTableView::doubleClicked, this,
            [this] { cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::RegrasComerciais); });
    new CentralPaginaEnter(wwdbgrdValidacoesComerciais, [this] {
        cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::RegrasComerciais);
    });
    return w;
}

QWidget *TfrmCentralFaturamento::criaEstoque()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    wwrdgFiltroValidacoesSaldoEstoque = criaFiltroValidacao(
        u"wwrdgFiltroValidacoesSaldoEstoque"_s, PaginaCentralFaturamento::Estoque, w, topo);
    topo->addSpacing(12);
    cxbtnValidarSaldoEstoque = CentralPaginaBotao("cxbtnValidarSaldoEstoque", u"VALIDAR"_s, w);
    cxpgbSaldoEstoque = CentralPaginaProgresso("cxpgbSaldoEstoque", w);
    cxbtnDesbloquearPedidoSaldoEstoque =
        CentralPaginaBotao("cxbtnDesbloquearPedidoSaldoEstoque", u"Desbloquear Pedido"_s, w);
    cxbtnCima = new QToolButton(w);
    cxbtnCima->setObjectName(u"cxbtnCima"_s);
    cxbtnCima->setArrowType(Qt::UpArrow);
    cxbtnCima->setToolTip(u"Move pedido para cima"_s);
    cxbtnBaixo = new QToolButton(w);
    cxbtnBaixo->setObjectName(u"cxbtnBaixo"_s);
    cxbtnBaixo->setArrowType(Qt::DownArrow);
    cxbtnBaixo->setToolTip(u"Move pedido para baixo"_s);
    lblTotalPedidosSaldoEstoque = CentralPaginaTotal("lblTotalPedidosSaldoEstoque", w);
    // The filter and the count on one line, the actions under them (as on the commercial
    // rules' page).
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(cxbtnValidarSaldoEstoque);
    acoes->addWidget(cxpgbSaldoEstoque);
    acoes->addWidget(cxbtnDesbloquearPedidoSaldoEstoque);
    acoes->addWidget(cxbtnCima);
    acoes->addWidget(cxbtnBaixo);
    acoes->addStretch();
    topo->addStretch();
    topo->addWidget(lblTotalPedidosSaldoEstoque);
    l->addLayout(topo);
    l->addLayout(acoes);
    auto *divisao = new QSplitter(Qt::Vertical, w);
    wwdbgrdSaldoEstoque =
        criaGradePedidos(u"wwdbgrdSaldoEstoque"_s, {u"VALIDACAO_SALDO_ESTOQUE"_s}, true);
    wwdbgrdItensSaldoEstoque =
        criaGradeItens(u"wwdbgrdItensSaldoEstoque"_s, {u"VALIDACAO_SALDO_ESTOQUE"_s});
    divisao->addWidget(wwdbgrdSaldoEstoque);
    divisao->addWidget(wwdbgrdItensSaldoEstoque);
    divisao->setSizes({300, 160});
    l->addWidget(divisao, 1);
    connect(cxbtnValidarSaldoEstoque, &QPushButton::clicked, this,
            [this] { cxbtnValidarSaldoEstoqueClick(); });
    connect(cxbtnDesbloquearPedidoSaldoEstoque, &QPushButton::clicked, this,
            [this] { cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::Estoque); });
    connect(wwdbgrdSaldoEstoque, &QTableView::doubleClicked, this,
            [this] { cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::Estoque); });
    new CentralPaginaEnter(wwdbgrdSaldoEstoque, [this] {
        cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento::Estoque);
    });
    connect(cxbtnCima, &QToolButton::clicked, this, [this] { cxbtnCimaClick(); });
    connect(cxbtnBaixo, &QToolButton::clicked, this, [this] { cxbtnBaixoClick(); });
    return w;
}

QWidget *TfrmCentralFaturamento::criaPedidoComplementar()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    cxbtnValidarPedidoComplementar =
        CentralPaginaBotao("cxbtnValidarPedidoComplementar", u"GERAR PEDIDO COMPLEMENTAR"_s, w);
    cxpgbPedidoComplementar = CentralPaginaProgresso("cxpgbPedidoComplementar", w);
    lblTotalPedidosComplementar = CentralPaginaTotal("lblTotalPedidosComplementar", w);
    topo->addWidget(cxbtnValidarPedidoComplementar);
    topo->addWidget(cxpgbPedidoComplementar);
    topo->addStretch();
    topo->addWidget(lblTotalPedidosComplementar);
    l->addLayout(topo);
    auto *divisao = new QSplitter(Qt::Vertical, w);
    wwdbgrdPedidoComplementar =
        criaGradePedidos(u"wwdbgrdPedidoComplementar"_s,
                         {u"VALIDACAO_PEDIDO_COMPLEMENTAR"_s, u"VALIDACAO_PEDIDO"_s}, false);
    wwdbgrdItensPedidoComp =
        criaGradeItens(u"wwdbgrdItensPedidoComp"_s,
                       {u"QTD_PEDIDO"_s, u"QTD_PEDIDO_COMP"_s, u"VALIDACAO_PEDIDO_COMPLEMENTAR"_s});
    divisao->addWidget(wwdbgrdPedidoComplementar);
    divisao->addWidget(wwdbgrdItensPedidoComp);
    divisao->setSizes({300, 160});
    l->addWidget(divisao, 1);
    connect(cxbtnValidarPedidoComplementar, &QPushButton::clicked, this,
            [this] { cxbtnValidarPedidoComplementarClick(); });
    return w;
}

QWidget *TfrmCentralFaturamento::criaFinalizar()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    cxbtnFinalizarPedidos = CentralPaginaBotao("cxbtnFinalizarPedidos", u"FINALIZAR"_s, w);
    cxpgbFinalizar = CentralPaginaProgresso("cxpgbFinalizar", w);
    lblTotalPedidosFinalizar = CentralPaginaTotal("lblTotalPedidosFinalizar", w);
    topo->addWidget(cxbtnFinalizarPedidos);
    topo->addWidget(cxpgbFinalizar);
    topo->addStretch();
    topo->addWidget(lblTotalPedidosFinalizar);
    l->addLayout(topo);
    wwdbgrdFinalizar = criaGradePedidos(u"wwdbgrdFinalizar"_s, {u"RETORNO_FINALIZACAO"_s}, true);
    l->addWidget(wwdbgrdFinalizar, 1);
    connect(cxbtnFinalizarPedidos, &QPushButton::clicked, this,
            [this] { cxbtnFinalizarPedidosClick(); });
    return w;
}

QLabel *TfrmCentralFaturamento::totalDaPagina(PaginaCentralFaturamento pagina) const
{
    switch (pagina) {
    case PaginaCentralFaturamento::Selecao:
        return lblTotalPedidos;
    case PaginaCentralFaturamento::DataEntrega:
        return lblTotalPedidosAtualizarDados;
    case PaginaCentralFaturamento::Financeiro:
        return lblTotalPedidosFinanceiro;
    case PaginaCentralFaturamento::RegrasComerciais:
        return lblTotalPedidosRegrasComerciais;
    case PaginaCentralFaturamento::Estoque:
        return lblTotalPedidosSaldoEstoque;
    case PaginaCentralFaturamento::PedidoComplementar:
        return lblTotalPedidosComplementar;
    case PaginaCentralFaturamento::Finalizar:
        return lblTotalPedidosFinalizar;
    }
    return lblTotalPedidos;
}

QProgressBar *TfrmCentralFaturamento::progressoDaPagina(PaginaCentralFaturamento pagina) const
{
    switch (pagina) {
    case PaginaCentralFaturamento::Financeiro:
        return cxpgbFinanceiro;
    case PaginaCentralFaturamento::RegrasComerciais:
        return cxpgbRegrasComerciais;
    case PaginaCentralFaturamento::Estoque:
        return cxpgbSaldoEstoque;
    case PaginaCentralFaturamento::PedidoComplementar:
        return cxpgbPedidoComplementar;
    case PaginaCentralFaturamento::Finalizar:
        return cxpgbFinalizar;
    default:
        return nullptr;
    }
}

void TfrmCentralFaturamento::MostraTotal(PaginaCentralFaturamento pagina)
{
    QLabel *total = totalDaPagina(pagina);
    if (!total)
        return;
    const db::Dataset &p = central_->cdsPedidos;
    total->setText(TextoTotalPedidosCentral(p.Active() ? p.RecordCount() : 0));
    total->setVisible(true);
}

// A run over the orders: the stop request is armed while it lasts.
class CentralFaturamentoExecucao {
public:
    explicit CentralFaturamentoExecucao(TfrmCentralFaturamento &janela) : janela_(janela)
    {
        janela_.executando_ = true;
        janela_.parar_ = false;
    }
    ~CentralFaturamentoExecucao()
    {
        janela_.executando_ = false;
        janela_.parar_ = false;
    }
    CentralFaturamentoExecucao(const CentralFaturamentoExecucao &) = delete;
    CentralFaturamentoExecucao &operator=(const CentralFaturamentoExecucao &) = delete;

private:
    TfrmCentralFaturamento &janela_;
};

namespace {

// After a run: the page's Next and radio group become available.
void CentralPaginaConclui(ui::Wizard &w, int id, QButtonGroup *grupo)
{
    w.setNextEnabled(id, true);
    for (QAbstractButton *b : grupo->buttons())
        b->setEnabled(true);
    if (QAbstractButton *b = grupo->checkedButton())
        b->setFocus();
}

} // namespace

void TfrmCentralFaturamento::cxbtnValidarFinanceiroClick()
{
    const CentralFaturamentoExecucao execucao(*this);
    if (sales::cxbtnValidarFinanceiroClick(*central_))
        CentralPaginaConclui(*this, jvWizPgcFinanceiro, wwrdgFiltroValidacoesFinanceiras);
}

void TfrmCentralFaturamento::cxbtnValidarRegrasComerciaisClick()
{
    const CentralFaturamentoExecucao execucao(*this);
    if (sales::cxbtnValidarRegrasComerciaisClick(*central_))
        CentralPaginaConclui(*this, jvWizPgcRegrasComerciais,
                             wwrdgFiltroValidacoesRegrasComerciais);
}

void TfrmCentralFaturamento::cxbtnValidarSaldoEstoqueClick()
{
    const CentralFaturamentoExecucao execucao(*this);
    ContextoEstoqueCentral ctx =
        ContextoEstoqueDaCentral(*central_, PaginaCentralFaturamento::Estoque);
    ctx.ExibeTodos = [this] {
        const QSignalBlocker quieto(wwrdgFiltroValidacoesSaldoEstoque);
        wwrdgFiltroValidacoesSaldoEstoque->button(kFiltroCentralTodos)->setChecked(true);
        central_->FiltraPedidosPagina(PaginaCentralFaturamento::Estoque, kFiltroCentralTodos);
    };
    ctx.ConcluiValidacao = [this] {
        CentralPaginaConclui(*this, jvWizPgcEstoque, wwrdgFiltroValidacoesSaldoEstoque);
    };
    sales::cxbtnValidarSaldoEstoqueClick(ctx);
}

void TfrmCentralFaturamento::cxbtnValidarPedidoComplementarClick()
{
    const CentralFaturamentoExecucao execucao(*this);
    ContextoEstoqueCentral ctx =
        ContextoEstoqueDaCentral(*central_, PaginaCentralFaturamento::PedidoComplementar);
    ctx.ExibeTodos = [this] {
        central_->FiltraPedidosPagina(PaginaCentralFaturamento::PedidoComplementar, 0);
    };
    ctx.ConcluiValidacao = [this] {
        cxbtnValidarPedidoComplementar->setEnabled(false);
        setNextEnabled(jvWizPgcPedidoComplementar, true);
    };
    GeraPedidosComplementares(ctx);
}

void TfrmCentralFaturamento::cxbtnCimaClick()
{
    sales::cxbtnCimaClick(central_->cdsPedidos);
}

void TfrmCentralFaturamento::cxbtnBaixoClick()
{
    sales::cxbtnBaixoClick(central_->cdsPedidos);
}

void TfrmCentralFaturamento::cxbtnDesbloquearPedidoClick(PaginaCentralFaturamento pagina)
{
    using V = PaginaValidacaoCentral;
    const V validacao = pagina == PaginaCentralFaturamento::Financeiro         ? V::Financeiro
                        : pagina == PaginaCentralFaturamento::RegrasComerciais ? V::RegrasComerciais
                                                                               : V::Estoque;
    ContextoEstoqueCentral estoque =
        ContextoEstoqueDaCentral(*central_, PaginaCentralFaturamento::Estoque);
    ContextoValidacaoCentral validacaoCtx(*central_);
    ContextoDesbloqueioCentral ctx = ContextoDesbloqueioDaCentral(*central_);
    ctx.estoque = &estoque;
    const auto grupo = [this](V p) {
        return p == V::Financeiro         ? wwrdgFiltroValidacoesFinanceiras
               : p == V::RegrasComerciais ? wwrdgFiltroValidacoesRegrasComerciais
                                          : wwrdgFiltroValidacoesSaldoEstoque;
    };
    ctx.FiltraPagina = [this, grupo](V p) {
        central_->FiltraPedidosPagina(PaginaDaValidacaoCentral(p), grupo(p)->checkedId());
    };
    ctx.AtualizaTotal = [this](V p) { MostraTotal(PaginaDaValidacaoCentral(p)); };
    ctx.FocaValidar = [this](V p) {
        (p == V::Financeiro         ? cxbtnValidarFinanceiro
         : p == V::RegrasComerciais ? cxbtnValidarRegrasComerciais
                                    : cxbtnValidarSaldoEstoque)
            ->setFocus();
    };
    ctx.FocaGrade = [this](V p) {
        (p == V::Financeiro         ? wwdbgrdValidacoesFinanceiro
         : p == V::RegrasComerciais ? wwdbgrdValidacoesComerciais
                                    : wwdbgrdSaldoEstoque)
            ->setFocus();
    };
    ctx.ValidaPedido = [&validacaoCtx](V p, QString &mensagem, QString &flag) {
        if (p == V::Financeiro)
            return ValidaFinanceiroPedido(validacaoCtx, mensagem, flag);
        EstadoItensCentral estado;
        const bool ok = ValidaRegrasComerciaisPedido(validacaoCtx, flag, mensagem, estado);
        MostraAvisosCentral(validacaoCtx);
        return ok;
    };
    ctx.AtualizaQtdConferida = [this](QString &mensagem) {
        return AtualizaQtdConferida(db_, central_->cdsItens, AlcanceQtdConferida::TodosItens,
                                    mensagem);
    };
    ctx.DialogoDesbloqueio = [this](const QString &motivo, std::optional<SenhaLiberacao> senha,
                                    int minimo) {
        return ExibeDesbloqueio(db_, motivo, senha, minimo, this);
    };
    ctx.PerguntaData = [this] { return PerguntaNovaDataEntrega(db_, this); };
    DesbloqueiaPedido(ctx, validacao);
}

void TfrmCentralFaturamento::cxbtnAlterarDataEntregaClick()
{
    cxbtnAlterarDataEntrega->click();
}

void TfrmCentralFaturamento::cxbtnFinalizarPedidosClick()
{
    const CentralFaturamentoExecucao execucao(*this);
    const ResultadoFinalizacaoCentral r =
        FinalizaPedidosCentral(*central_, *dm_, *crp_, imprimePedido);
    if (!r.executada)
        return;
    cxbtnFinalizarPedidos->setEnabled(false);
    setNextEnabled(jvWizPgcFinalizar, true);
    wwdbgrdFinalizar->resizeColumnToContents(
        static_cast<db::DatasetModel *>(wwdbgrdFinalizar->model())
            ->columnOf(u"RETORNO_FINALIZACAO"_s));
}

void TfrmCentralFaturamento::cxbtnCadClienteClick()
{
    const db::Dataset &p = central_->cdsPedidos;
    const int cliente = p.Active() && !p.IsEmpty() ? p.FieldByName(u"COD_CLI"_s).AsInteger() : 0;
    if (abreCadastroCliente) {
        abreCadastroCliente(cliente);
        return;
    }
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    QWidget *form = ui::windowOpener().open(u"TfrmCliente"_s, modo);
    if (form && cliente > 0 && form->metaObject()->indexOfMethod("PesquisaCodigo(int)") >= 0)
        QMetaObject::invokeMethod(form, "PesquisaCodigo", Q_ARG(int, cliente));
}

int TfrmCentralFaturamento::ClientePedidoAtual() const
{
    const db::Dataset &p = central_->cdsPedidos;
    return p.Active() && !p.IsEmpty() ? p.FieldByName(u"COD_CLI"_s).AsInteger() : 0;
}

void TfrmCentralFaturamento::cxbtnTitulosClienteClick()
{
    if (abreTitulosCliente) {
        abreTitulosCliente();
        return;
    }
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    ui::windowOpener().open(u"TF_tituloscli"_s, modo);
}

void TfrmCentralFaturamento::cxbtnGestaoPedidoClick()
{
    const db::Dataset &p = central_->cdsPedidos;
    const int pedido = p.Active() && !p.IsEmpty() ? p.FieldByName(u"COD_PED"_s).AsInteger() : 0;
    if (abreGestaoPedido) {
        abreGestaoPedido(pedido);
        return;
    }
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    auto *consulta = qobject_cast<TF_cancela *>(ui::windowOpener().open(u"TF_cancela"_s, modo));
    if (!consulta || pedido <= 0)
        return;
    consulta->Eped->setText(QString::number(pedido));
    consulta->EpedExit();
}

} // namespace tarvo::sales
