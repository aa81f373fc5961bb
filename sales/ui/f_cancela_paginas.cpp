// The pages of the order consultation window and the header fields they share with it.

#include "sales/ui/f_cancela.h"
#include "sales/ui/f_cancela_campos.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "sales/consulta_pedido_venda.h"

#include <QBrush>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

using namespace Qt::StringLiterals;

// Sets both the text formata() builds and the alignment of the cell. preenche() and linhaArvore()
// name Texto, Data and DataHora as the ones that stay left-aligned, so a new value would be
// right-aligned until those tests include it.
enum class Formato { Texto, Inteiro, Quantidade, Valor, Data, DataHora };

// One grid column. An entry with a title alone, such as {u"Setor"_s}, is shown as text. In a list
// given to preenche(), the position of the entry is also the position of the value in the SELECT,
// so the two must change together.
struct Coluna {
    QString titulo;
    Formato formato = Formato::Texto;
};

// Builds an empty, read-only grid. The list fixes the number of columns, so the rows must later be
// filled from that same list. The parent owns the widget returned.
QTableWidget *grade(const QString &name, const QList<Coluna> &colunas, QWidget *parent)
{
    auto *g = new QTableWidget(0, int(colunas.size()), parent);
    g->setObjectName(name);
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << c.titulo;
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui::applyGridDefaults(g);
    // Hidden from view, but this header still holds the row heights, which mostraDetalhe() adds up
    // to size a detail grid.
    g->verticalHeader()->hide();
    return g;
}

QString formata(const QVariant &v, Formato f)
{
    if (v.isNull())
        return QString();
    switch (f) {
    case Formato::Inteiro:
        return QString::number(v.toLongLong());
    case Formato::Quantidade:
        return formatFloat(u"#,##0.000"_s, v.toDouble());
    case Formato::Valor:
        return formatFloat(u"#,##0.00"_s, v.toDouble());
    case Formato::Data:
        return db::toDate(v).toString(u"dd/MM/yyyy"_s);
    case Formato::DataHora:
        return db::toDateTime(v).toString(u"dd/MM/yyyy HH:mm:ss"_s);
    case Formato::Texto:
        break;
    }
    // Trimming drops padding from the database, and it lets carregaPaginas() compare the cancelled
    // flag with "S" exactly.
    return v.toString().trimmed();
}

// Fills the grid from the query, one column per selected column, in order.
void preenche(QTableWidget *g, QSqlQuery &q, const QList<Coluna> &colunas)
{
    // The old rows go first, so a second call replaces the list instead of adding to it.
    g->setRowCount(0);
    while (q.next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        for (int c = 0; c < colunas.size(); ++c) {
            auto *item = new QTableWidgetItem(formata(q.value(c), colunas[c].formato));
            if (colunas[c].formato != Formato::Texto && colunas[c].formato != Formato::Data &&
                colunas[c].formato != Formato::DataHora)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
    }
    // Widths are measured from the cells, so this has to come after the rows are in.
    g->resizeColumnsToContents();
}

// A master grid whose rows expand into their details, loaded when first expanded.
QTreeWidget *arvore(const QString &name, const QList<Coluna> &colunas, QWidget *parent)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(name);
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << c.titulo;
    // An empty last column takes the spare width, so the details under a row get it all.
    titulos << QString();
    // setHeaderLabels() also sets the column count: the four titles of colunasDevolucoes() give
    // five columns, the fifth being the blank one.
    t->setHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setAlternatingRowColors(true);
    return t;
}

// Takes texts that are already formatted and uses the column list just for alignment, stopping at
// the shorter of the two. The item belongs to no tree until the caller adds it.
QTreeWidgetItem *linhaArvore(const QStringList &textos, const QList<Coluna> &colunas)
{
    auto *item = new QTreeWidgetItem(textos);
    for (int c = 0; c < colunas.size() && c < textos.size(); ++c)
        if (colunas[c].formato != Formato::Texto && colunas[c].formato != Formato::Data &&
            colunas[c].formato != Formato::DataHora)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Kept in the order of the item SELECT in carregaPaginas(). That method also finds cancelled items
// by position, with "Cancelado" at index 9 counting from 0, so inserting a column before it means
// changing that index as well.
const QList<Coluna> &colunasItens()
{
    static const QList<Coluna> c{
        {u"Ítem"_s, Formato::Inteiro},
        {u"Cód. Produto"_s},
        {u"Descrição"_s},
        {u"Qtd.Fat."_s, Formato::Quantidade},
        {u"Qtd.Solic."_s, Formato::Quantidade},
        {u"Valor Unit."_s, Formato::Valor},
        {u"Valor Total"_s, Formato::Valor},
        {u"Vlr. Vend. Orig."_s, Formato::Valor},
        {u"Tipo Op."_s},
        {u"Cancelado"_s},
        {u"Motivo Div./Canc."_s},
        {u"Usuário Desbloqueio"_s},
        {u"Data Desbloqueio"_s, Formato::Data},
        {u"Motivo do Bloqueio"_s},
        {u"Setor"_s},
        {u"Comissão"_s, Formato::Valor},
        {u"OBS"_s},
        // The product's own code, beside the code shown: titled apart from it.
        {u"Cód. Interno"_s},
    };
    return c;
}

const QList<Coluna> &colunasDevolucoes()
{
    // The return's items show under it in the same columns, from the first.
    static const QList<Coluna> c{{u"Pedido"_s, Formato::Inteiro},
                                 {u"Data"_s, Formato::Data},
                                 {u"Vr. Pedido"_s, Formato::Valor},
                                 {u"Usuário"_s}};
    return c;
}

// Kept in the order of the audit SELECT in carregaPaginas(), where the movement type table is
// joined twice: once for the old type and once for the new one, the second and third columns here.
const QList<Coluna> &colunasAuditoria()
{
    static const QList<Coluna> c{
        {u"Ação"_s},
        {u"Tipo Movto Ant."_s},
        {u"Tipo Movto Novo"_s},
        {u"Condição de Pagamento"_s},
        {u"Dt. Entrega"_s, Formato::Data},
        {u"Qtd. Itens"_s, Formato::Inteiro},
        {u"Vr. Pedido"_s, Formato::Valor},
        {u"Usuário"_s},
        {u"Data"_s, Formato::DataHora},
        {u"Tipo E/S"_s},
        {u"Habilita Venda"_s},
        {u"Habilita Estoque"_s},
        {u"Habilita Financeiro"_s},
        {u"Exige Lib. Fat."_s},
        {u"Formulário Entrada"_s},
        {u"Formulário Saída"_s},
        {u"Seq. Entrega"_s, Formato::Inteiro},
    };
    return c;
}

// Kept in the order of the SELECT on PV_PED_ITEM_VOLUMES in carregaPaginas().
const QList<Coluna> &colunasVolumes()
{
    static const QList<Coluna> c{{u"Ítem"_s, Formato::Inteiro},
                                 {u"Caixa"_s, Formato::Inteiro},
                                 {u"Kilos"_s, Formato::Quantidade},
                                 {u"Qtd.Etiquetas"_s, Formato::Inteiro},
                                 {u"Etiqueta"_s},
                                 {u"Data Hora Leitura"_s, Formato::DataHora},
                                 {u"Usuário Leitura"_s},
                                 {u"Sistema"_s},
                                 {u"Rotina"_s},
                                 {u"Funcionário Sep."_s, Formato::Inteiro}};
    return c;
}

// The kit rows are not filled by preenche(): carregaPaginas() builds their texts itself, so the
// formats here just decide the alignment.
const QList<Coluna> &colunasKits()
{
    static const QList<Coluna> c{{u"Código"_s, Formato::Inteiro},
                                 {u"Descrição"_s},
                                 {u"Qtd de Kits"_s, Formato::Inteiro},
                                 {u"Vr Kit Unit"_s, Formato::Valor},
                                 {u"Vr Kit Total"_s, Formato::Valor}};
    return c;
}

QLineEdit *campo(const QString &name, QWidget *parent)
{
    return campoConsulta(name, parent);
}

} // namespace

// Builds the tab widget and its pages in the order the tabs appear. It must run before
// limpaPaginas() and carregaPaginas(), which use the widgets without testing for null, and
// btnParcelas must already exist because it is placed here but not created here.
QWidget *TF_cancela::montaPaginas()
{
    pgcManu_Orca = new QTabWidget(this);
    pgcManu_Orca->setObjectName(u"pgcManu_Orca"_s);

    {
        auto *page = new QWidget(pgcManu_Orca);
        page->setObjectName(u"tbsPedIted"_s);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *obs = new QHBoxLayout;
        lblObsItem = new QLabel(u"Observação"_s, page);
        dbeObsItem = campo(u"dbeObsItem"_s, page);
        lblObsItem->setBuddy(dbeObsItem);
        obs->addWidget(lblObsItem);
        obs->addWidget(dbeObsItem, 1);
        layout->addLayout(obs);
        grdItens = grade(u"grdItens"_s, colunasItens(), page);
        layout->addWidget(grdItens, 1);
        pgcManu_Orca->addTab(page, u"&Itens"_s);
    }

    // Makes a form page: a group caption on top, then the rows the caller adds to the returned
    // form. The page is returned too, because the fields need it as their parent.
    const auto pagina = [this](const QString &name, const QString &titulo,
                               const QString &grupo) {
        auto *page = new QWidget(pgcManu_Orca);
        page->setObjectName(name);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(grupo, page));
        auto *form = new QFormLayout;
        layout->addLayout(form);
        // Takes up the spare height, so the rows stay together at the top of the page.
        layout->addStretch();
        pgcManu_Orca->addTab(page, titulo);
        return std::pair{page, form};
    };
    {
        auto [page, form] = pagina(u"tbsCancelamento"_s, u"Inf. Cancela&mento Pedido"_s,
                                   u"Descrição do Cancelamento"_s);
        form->addRow(u"Usuário"_s, edtUsuarioCancel = campo(u"edtUsuarioCancel"_s, page));
        form->addRow(u"Data/Hora"_s, edtDataHoraCancel = campo(u"edtDataHoraCancel"_s, page));
        form->addRow(u"Motivo"_s, edtMotivoCancel = campo(u"edtMotivoCancel"_s, page));
    }
    {
        auto [page, form] = pagina(u"TabSheet1"_s, u"Inf. &Bloqueio"_s, QString());
        form->addRow(u"Usuário Desbloqueio"_s, edtUsuDesbloq = campo(u"edtUsuDesbloq"_s, page));
        form->addRow(u"Data Desbloqueio"_s, edtDatDesbloq = campo(u"edtDatDesbloq"_s, page));
        form->addRow(u"Motivo Bloqueio"_s, edtMotBloq = campo(u"edtMotBloq"_s, page));
    }
    // Built with the window as parent; addTab() then hands it over to the tab widget. The volumes
    // grid and the kits tree below go the same way.
    grdDevolucoes = arvore(u"grdDevolucoes"_s, colunasDevolucoes(), this);
    pgcManu_Orca->addTab(grdDevolucoes, u"&Devolução Vinculada"_s);
    {
        auto [page, form] = pagina(u"TabSheet2"_s, u"&PDA"_s, u"Datas"_s);
        form->addRow(u"Dt.Cadastro PDA"_s, edtDtCadastroPda = campo(u"edtDtCadastroPda"_s, page));
        form->addRow(u"Dt.Sincronização PDA"_s,
                     edtDtSincronizacaoPda = campo(u"edtDtSincronizacaoPda"_s, page));
        form->addRow(u"Dt.Captura PDA"_s, edtDtCapturaPda = campo(u"edtDtCapturaPda"_s, page));
    }
    {
        auto *page = new QWidget(pgcManu_Orca);
        page->setObjectName(u"TabSheet3"_s);
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(u"Alterações"_s, page));
        grdAuditoria = grade(u"grdAuditoria"_s, colunasAuditoria(), page);
        layout->addWidget(grdAuditoria, 1);
        // The layout moves the button from wherever it was created into this page.
        layout->addWidget(btnParcelas, 0, Qt::AlignLeft);
        pgcManu_Orca->addTab(page, u"&Auditoria"_s);
    }
    grdVolumes = grade(u"grdVolumes"_s, colunasVolumes(), this);
    pgcManu_Orca->addTab(grdVolumes, u"Volumes"_s);
    grdKits = arvore(u"grdKits"_s, colunasKits(), this);
    pgcManu_Orca->addTab(grdKits, u"&Kits"_s);
    // Details are loaded on demand. Qt emits itemExpanded once the row is open, so despite the
    // name of the handler the detail grid is added under a row that is already expanded. The kits
    // tree works alike.
    connect(grdDevolucoes, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *item) { ui::guarded([&] { wwExpBeforeExpand(item); }); });
    connect(grdKits, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *item) { ui::guarded([&] { wwExpKitsBeforeExpand(item); }); });
    return pgcManu_Orca;
}

// Empties the lists and the order's fields, including the header fields that sit outside the tabs,
// so those must have been created as well. Call it before carregaPaginas(), which appends to the
// two trees without emptying them.
void TF_cancela::limpaPaginas()
{
    // Dropping the rows keeps the column titles, which QTableWidget::clear() would remove.
    // QTreeWidget::clear() below leaves its header alone.
    for (QTableWidget *g : {grdItens, grdAuditoria, grdVolumes})
        g->setRowCount(0);
    grdDevolucoes->clear();
    grdKits->clear();
    for (QLineEdit *e : {edtUsuarioCancel, edtDataHoraCancel, edtMotivoCancel, edtUsuDesbloq,
                         edtDatDesbloq, edtMotBloq, edtDtCadastroPda, edtDtSincronizacaoPda,
                         edtDtCapturaPda, edtCondPagto, edtVendedor, edtVencto, edtEntrega, edtObs,
                         edtNF, edtBoleto, edtRomaneio, edtMotorista, edtUsuarioCadastro,
                         edtDataHoraCadastro})
        e->clear();
}

// Loads the whole order at once, apart from the items under a return or a kit, which wait for
// their row to be expanded. The blocks limit the life of each query and its result.
void TF_cancela::carregaPaginas(int company, int order)
{
    {
        // The fields below read this result by position, 0 to 18, so a column added in the middle
        // shifts the ones after it. The left joins keep the order even when its payment terms or
        // seller are not found; those fields are then blank.
        QSqlQuery q = db_.exec(
            u"SELECT P.USUARIO_CANCEL, P.DATA_HORA_CANCEL, P.MOTIVO_CANCEL, P.USU_DESBLOQ,"
            " P.DAT_DESBLOQ, P.MOT_BLOQ, P.DT_CADASTRO_PDA, P.DT_SINCRONIZACAO_PDA,"
            " P.DT_CAPTURA_PDA, C.DESCRICAO, V.NOME, P.DT_VECTO, P.DT_ENTREGA, P.OBS,"
            " P.NOME_CONS, P.NF, P.USUARIO_CADASTRO, P.DATA_HORA_CADASTRO, P.COD_DIV"
            " FROM PV_PEDIDO P"
            " LEFT JOIN TCPG C ON C.COD_EMP = P.COD_EMP AND C.COD_PAGTO = P.COD_PAGTO"
            " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
            " WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
            {company, order});
        // With no such order nothing further is loaded, and the fields and lists keep what they
        // held before the call.
        if (!q.next())
            return;
        edtUsuarioCancel->setText(formata(q.value(0), Formato::Texto));
        edtDataHoraCancel->setText(formata(q.value(1), Formato::DataHora));
        edtMotivoCancel->setText(formata(q.value(2), Formato::Texto));
        edtUsuDesbloq->setText(formata(q.value(3), Formato::Texto));
        edtDatDesbloq->setText(formata(q.value(4), Formato::DataHora));
        edtMotBloq->setText(formata(q.value(5), Formato::Texto));
        edtDtCadastroPda->setText(formata(q.value(6), Formato::DataHora));
        edtDtSincronizacaoPda->setText(formata(q.value(7), Formato::DataHora));
        edtDtCapturaPda->setText(formata(q.value(8), Formato::DataHora));
        edtCondPagto->setText(formata(q.value(9), Formato::Texto));
        edtVendedor->setText(formata(q.value(10), Formato::Texto));
        edtVencto->setText(formata(q.value(11), Formato::Data));
        edtEntrega->setText(formata(q.value(12), Formato::Data));
        // A consumer's name takes the place of the observation.
        const QString consumidor = formata(q.value(14), Formato::Texto);
        // The label changes with the content, so a name is not read as an observation. A NOME_CONS
        // that is null or holds just spaces comes out of formata() empty and counts as no
        // consumer.
        lblObs->setText(consumidor.isEmpty() ? u"Obs."_s : u"Consumidor"_s);
        edtObs->setText(consumidor.isEmpty() ? formata(q.value(13), Formato::Texto) : consumidor);
        // Shown as a whole number, so a stored "000123" reads 123, while a null leaves the field
        // blank.
        edtNF->setText(formata(q.value(15), Formato::Inteiro));
        edtUsuarioCadastro->setText(formata(q.value(16), Formato::Texto));
        edtDataHoraCadastro->setText(formata(q.value(17), Formato::DataHora));
        // Must be read before finish(), after which the row's values are gone. The lookup of the
        // boleto and the query for returns both need it. A null COD_DIV becomes 0.
        const int branch = q.value(18).toInt();
        // Ends this result before further commands run on the same database object while q is
        // still in scope.
        q.finish();
        const BoletoRomaneioPedido bolRom = ConsultaBolRom(db_, company, order, branch);
        // Without a romaneio, its number and the driver are both left blank; the boleto number
        // does not depend on it.
        edtRomaneio->setText(bolRom.romId.isNull() ? QString() : bolRom.romId.toString());
        edtMotorista->setText(bolRom.romId.isNull() ? QString() : bolRom.motorista);
        edtBoleto->setText(bolRom.seuNumero);
        // The returns are themselves orders in PV_PEDIDO, found through the COD_PED_DEV values
        // that PV_PED_DESCTO holds for this order. The parameters follow the question marks, hence
        // company and branch twice: first for the returns, then for the subquery.
        QSqlQuery d = db_.exec(u"SELECT P.COD_PED, P.DATA, P.VR_PEDIDO, P.USUARIO FROM PV_PEDIDO P"
                               " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.COD_PED IN (SELECT"
                               " D.COD_PED_DEV FROM PV_PED_DESCTO D WHERE D.COD_EMP = ? AND"
                               " D.COD_FIL = ? AND D.COD_PED = ?) ORDER BY P.COD_PED"_s,
                               {company, branch, company, branch, order});
        while (d.next()) {
            auto *item = linhaArvore({formata(d.value(0), Formato::Inteiro),
                                      formata(d.value(1), Formato::Data),
                                      formata(d.value(2), Formato::Valor),
                                      formata(d.value(3), Formato::Texto)},
                                     colunasDevolucoes());
            // The raw order number travels with the row, so wwExpBeforeExpand() can use it as a
            // query parameter without parsing the displayed text.
            item->setData(0, Qt::UserRole, d.value(0));
            // The row has no children yet, so Qt would draw no expand arrow by default and the
            // details could never be asked for.
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            grdDevolucoes->addTopLevelItem(item);
        }
        // Stops short of the blank last column, which takes the spare width. With five columns, 0
        // to 3 are resized.
        for (int c = 0; c + 1 < grdDevolucoes->columnCount(); ++c)
            grdDevolucoes->resizeColumnToContents(c);
    }
    {
        // The code shown is the result of FN_CODIGO_PRODUTO, or the item's own COD_PROD when that
        // is null; COD_PROD is also selected last for "Cód. Interno". The join expression comes
        // from the dialect, which is why the text is put together from pieces. The left join keeps
        // items whose product is not found, with a blank description.
        QSqlQuery q = db_.exec(
            u"SELECT I.ITEM, COALESCE(FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD), I.COD_PROD),"
            " P.DESCRICAO, I.QTD, I.QTD_SOLIC, I.VR_UNIT, I.VR_TOTAL, I.VR_VENDA_ORIG,"
            " I.TIPO_OPER, I.CANCELADO, I.MOTIVO_DIVERGENCIA, I.USU_DESBLOQ, I.DAT_DESBLOQ,"
            " I.MOT_BLOQ, I.COD_SET, I.COMISSAO, I.OBS, I.COD_PROD FROM PV_PED_ITEM I"
            " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND"
            " P.COD_PROD = "_s +
                db_.dialect().integerCode(u"I.COD_PROD"_s) +
                u" WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s,
            {company, order});
        // The colouring below works on the cells, so it has to follow this call.
        preenche(grdItens, q, colunasItens());
        // Cancelled items in red.
        for (int r = 0; r < grdItens->rowCount(); ++r)
            if (grdItens->item(r, 9) && grdItens->item(r, 9)->text() == u"S"_s)
                for (int c = 0; c < grdItens->columnCount(); ++c)
                    if (QTableWidgetItem *it = grdItens->item(r, c))
                        it->setForeground(QBrush(Qt::red));
    }
    {
        // Ordered by ID_ALT within the order. The left joins keep an audit row even when its
        // movement types or payment terms no longer match a record.
        QSqlQuery q = db_.exec(
            u"SELECT A.ACAO, TA.APELIDO, TN.APELIDO, C.DESCRICAO, A.DT_ENTREGA, A.QTD_ITENS,"
            " A.VR_PEDIDO, A.USUARIO, A.DATA, A.MOVTO_TIPO, A.MOVTO_HAB_VENDA,"
            " A.MOVTO_HAB_ESTOQUE, A.MOVTO_HAB_FINANCEIRO, A.MOVTO_EXIGE_LIB_FAT,"
            " A.JANELA_ENTRADA, A.JANELA_SAIDA, A.SEQ_ENTREGA FROM PV_PEDIDO_AUDITORIA A"
            " LEFT JOIN VD_TIPOMOVTO TA ON TA.COD_EMP = A.COD_EMP AND"
            " TA.COD_TIPO_OP = A.TIPO_MOVTO_ANT"
            " LEFT JOIN VD_TIPOMOVTO TN ON TN.COD_EMP = A.COD_EMP AND"
            " TN.COD_TIPO_OP = A.TIPO_MOVTO_NOVO"
            " LEFT JOIN TCPG C ON C.COD_EMP = A.COD_EMP AND C.COD_PAGTO = A.COD_PAGTO"
            " WHERE A.COD_EMP = ? AND A.COD_PED = ? ORDER BY A.COD_PED, A.ID_ALT"_s,
            {company, order});
        preenche(grdAuditoria, q, colunasAuditoria());
    }
    {
        QSqlQuery q = db_.exec(u"SELECT ITEM, NUM_CAIXA, PESO_CX, QTD_ETIQ, COD_ETIQUETA,"
                               " DT_HORA_LEITURA, USUARIO_CODEBAR, SISTEMA, ROTINA, USUARIO_SEP"
                               " FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ? AND COD_PED = ?"
                               " ORDER BY ITEM, NUM_CAIXA"_s,
                               {company, order});
        preenche(grdVolumes, q, colunasVolumes());
    }
    {
        // Per kit, its unit and total prices to the cent, item by item.
        QSqlQuery q = db_.exec(u"SELECT K.NUM_COMP, K.DESCRICAO_COMP, K.QTD_COMP, I.QTD_PROD,"
                               " I.VR_VENDA FROM PV_PED_KIT K LEFT JOIN PV_PED_KIT_ITEM I ON"
                               " I.COD_EMP = K.COD_EMP AND I.COD_PED = K.COD_PED AND"
                               " I.NUM_COMP = K.NUM_COMP WHERE K.COD_EMP = ? AND K.COD_PED = ?"
                               " ORDER BY K.NUM_COMP, I.ITEM"_s,
                               {company, order});
        // Running totals of one kit, added up while its item rows are read.
        struct Kit {
            int numero;
            QString descricao;
            int qtd;
            double unit = 0;
            double total = 0;
        };
        QList<Kit> kits;
        while (q.next()) {
            // A new kit starts when the number changes. This depends on the ORDER BY keeping the
            // rows of a kit together; otherwise the same kit would be listed more than once.
            if (kits.isEmpty() || kits.last().numero != q.value(0).toInt())
                kits.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                             q.value(2).toInt()});
            // Taken after the append, which may move the list's elements and leave an earlier
            // reference dangling.
            Kit &k = kits.last();
            // A kit without items still arrives as one row from the left join. Its null quantity
            // and price convert to 0, so it is listed with zero totals.
            const double qtd = q.value(3).toDouble();
            const double venda = q.value(4).toDouble();
            // Rounding comes before adding, so the total need not equal the unit price times the
            // number of kits. Two items of 0.333 at 1.00 in 3 kits give 0.33 + 0.33 = 0.66 per
            // kit, but 1.00 + 1.00 = 2.00 in total, not 1.98.
            k.unit += ArredondaValor(qtd * venda, 2);
            k.total += ArredondaValor(qtd * k.qtd * venda, 2);
        }
        for (const Kit &k : kits) {
            const QStringList textos{QString::number(k.numero), k.descricao,
                                     QString::number(k.qtd), formatFloat(u"#,0.00;-#,0.00"_s, k.unit),
                                     formatFloat(u"#,0.00;-#,0.00"_s, k.total)};
            auto *item = linhaArvore(textos, colunasKits());
            // The kit number that wwExpKitsBeforeExpand() puts in its query.
            item->setData(0, Qt::UserRole, k.numero);
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            grdKits->addTopLevelItem(item);
        }
        for (int c = 0; c + 1 < grdKits->columnCount(); ++c)
            grdKits->resizeColumnToContents(c);
    }
    // A newly loaded order opens on the items page, whichever tab was in use before.
    pgcManu_Orca->setCurrentIndex(0);
}

namespace {

// The details of an expanded row: a grid of their own under it, across the row.
void mostraDetalhe(QTreeWidget *arvore, QTreeWidgetItem *linha, QTableWidget *detalhe)
{
    // The child must be in the tree before it is spanned, since setFirstColumnSpanned() has no
    // effect on an item without a view. Its presence also marks the row as loaded: both expand
    // handlers return early when childCount() is above 0.
    auto *filho = new QTreeWidgetItem;
    linha->addChild(filho);
    filho->setFirstColumnSpanned(true);
    detalhe->horizontalHeader()->setStretchLastSection(false);
    detalhe->resizeColumnsToContents();
    detalhe->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tall enough for the header and all the rows, up to 220 pixels. With a 25-pixel header, a
    // frame of 1 and three rows of 30 it is 25 + 90 + 2 + 4 = 121; ten such rows would need 331,
    // so the grid is held at 220 and scrolls.
    const int altura = detalhe->horizontalHeader()->sizeHint().height() +
                       detalhe->verticalHeader()->length() + 2 * detalhe->frameWidth() + 4;
    detalhe->setFixedHeight(std::min(altura, 220));
    // The tree takes ownership of the detail grid here.
    arvore->setItemWidget(filho, 0, detalhe);
}

// Kept in the order of the SELECT in wwExpBeforeExpand().
const QList<Coluna> &colunasItensDevolucao()
{
    static const QList<Coluna> c{{u"Item"_s, Formato::Inteiro},
                                 {u"Cod. Prod."_s},
                                 {u"Descrição"_s},
                                 {u"Qtd"_s, Formato::Quantidade},
                                 {u"Vr. Unit"_s, Formato::Valor},
                                 {u"Vr. Total"_s, Formato::Valor}};
    return c;
}

// Matches the list of values built in wwExpKitsBeforeExpand(), not its SELECT: the two total
// columns are calculated there.
const QList<Coluna> &colunasItensKit()
{
    static const QList<Coluna> c{{u"Código"_s},
                                 {u"Produto"_s},
                                 {u"Unid"_s},
                                 {u"Qtd Prod Kit"_s, Formato::Quantidade},
                                 {u"Vr Venda Unit Kit"_s, Formato::Valor},
                                 {u"Qtd Prod Kit Total"_s, Formato::Quantidade},
                                 {u"Vr Venda Kit Total"_s, Formato::Valor}};
    return c;
}

} // namespace

// Loads the items of a return the first time its row is opened. Later openings reuse the grid,
// even when it came back with no rows.
void TF_cancela::wwExpBeforeExpand(QTreeWidgetItem *retorno)
{
    // Only a top-level row stands for a return; the child row that carries the grid has a parent
    // and is skipped.
    if (!retorno || retorno->parent() || retorno->childCount() > 0)
        return;
    // Runs before the grid is created, so a query that throws leaves no stray widget in the tree
    // and no child row, and opening the row again repeats the attempt.
    QSqlQuery q =
        db_.exec(u"SELECT I.ITEM, COALESCE(FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD), I.COD_PROD),"
                 " P.DESCRICAO, I.QTD, I.VR_UNIT, I.VR_TOTAL FROM PV_PED_ITEM I"
                 " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND"
                 " P.COD_PROD = "_s +
                     db_.dialect().integerCode(u"I.COD_PROD"_s) +
                     u" WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s,
                 {db::currentCompany(), retorno->data(0, Qt::UserRole)});
    QTableWidget *itens = grade(u"grdItensDevolucao"_s, colunasItensDevolucao(), grdDevolucoes);
    preenche(itens, q, colunasItensDevolucao());
    mostraDetalhe(grdDevolucoes, retorno, itens);
}

// Loads the items of a kit the first time its row is opened. It takes the order from pedido_,
// which therefore has to be the order whose kits are listed.
void TF_cancela::wwExpKitsBeforeExpand(QTreeWidgetItem *kit)
{
    if (!kit || kit->parent() || kit->childCount() > 0)
        return;
    // Declared outside the try so that the handler below can delete it.
    QTableWidget *itens = grade(u"grdItensKit"_s, colunasItensKit(), grdKits);
    try {
        // The inner join brings in the number of kits beside each item and returns nothing for a
        // kit without items, which then shows an empty grid.
        QSqlQuery q = db_.exec(
            u"SELECT FN_CODIGO_PRODUTO(I.COD_EMP, I.COD_PROD), P.DESCRICAO, P.UNID, I.QTD_PROD,"
            " I.VR_VENDA, K.QTD_COMP FROM PV_PED_KIT K JOIN PV_PED_KIT_ITEM I ON"
            " I.COD_EMP = K.COD_EMP AND I.COD_PED = K.COD_PED AND I.NUM_COMP = K.NUM_COMP"
            " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"
            " WHERE K.COD_EMP = ? AND K.COD_PED = ? AND K.NUM_COMP = ? ORDER BY I.ITEM"_s,
            {db::currentCompany(), pedido_, kit->data(0, Qt::UserRole)});
        const QList<Coluna> &colunas = colunasItensKit();
        while (q.next()) {
            const double qtd = q.value(3).toDouble();
            const double venda = q.value(4).toDouble();
            const int kits = q.value(5).toInt();
            // In the order of colunasItensKit(). For 0.5 of a product at 4.00 in 3 kits, the last
            // two values are 1.5 and 6.00. The final rounding is the one carregaPaginas() uses, so
            // the item totals add up to the kit's row. Quantity and price are already doubles
            // here, so a null shows as zero, not blank.
            const QVariantList valores{q.value(0), q.value(1), q.value(2), qtd, venda,
                                       ArredondaValor(qtd * kits, 3),
                                       ArredondaValor(qtd * kits * venda, 2)};
            const int r = itens->rowCount();
            itens->insertRow(r);
            for (int c = 0; c < colunas.size(); ++c) {
                auto *item = new QTableWidgetItem(formata(valores[c], colunas[c].formato));
                // Testing for Texto alone is enough because these columns include no dates.
                if (colunas[c].formato != Formato::Texto)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                itens->setItem(r, c, item);
            }
        }
    } catch (const std::exception &e) {
        // The grid is already a child of the tree, so it would linger there if not deleted. No
        // child row has been added at this point, so expanding the kit again runs the query again.
        delete itens;
        MensagemSistema(u"ERRO ao pesquisar ITENS das composições de kits vinculados ao pedido!"
                        "\rMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    mostraDetalhe(grdKits, kit, itens);
}

} // namespace tarvo::sales
