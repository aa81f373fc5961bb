#include "invoicing/ui/rpt_rel_invent_nf.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/records/delimited_record.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/inventario_fiscal.h"
#include "invoicing/inventario_fiscal_report.h"
#include "invoicing/ui/grade_pedidos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

struct Coluna {
    const char *nome;
    const char *titulo;
    int casas; // -1: text
};

const Coluna colunasTotal[] = {{"COD_PROD", "Produto", -1},     {"DESCRICAO", "Descrição", -1},
                               {"UNID", "Unid.", -1},           {"SALDO_QTD", "Saldo Qtd", 3},
                               {"CUSTO_MEDIO", "Custo Médio", 5}, {"SALDO_VALOR", "Saldo Valor", 5}};
const Coluna colunasMva[] = {{"NBM", "NBM", -1},           {"PROCODBAR", "EAN13", -1},
                             {"COD_PROD", "Cod.Int.", -1}, {"UNID", "Unid", -1},
                             {"DESCRICAO", "Descrição", -1}, {"SALDO_QTD", "QTD", 3},
                             {"CUSTO_MEDIO", "Vlr.Unit.", 5}, {"ST_MVA", "MVA", 2},
                             {"ST_ALIQ_INT", "Aliq.Int.", 2}};
const Coluna colunasIva[] = {{"COD_PROD", "Cód.", -1},     {"QTD", "Qtd", 3},
                             {"VR_ULT_AQUIS", "Vr.Ult.Aquis.", 2}, {"VALOR_TOTAL", "Vr.Total", 2},
                             {"ST_ALIQ_INT", "Aliq.ICMS", 2}, {"IVA_ST", "IVA_ST", 2},
                             {"VLR_IMP_DEV", "Vr.Imp.Dev.", 2}, {"TIPO_MERC_ST", "Tipo Merc.", -1},
                             {"DESCRICAO", "Descrição", -1}, {"UNID", "Unid", -1}};

QString numeroBr(double v, int casas)
{
    return NumeroLevantamento(v, casas);
}

template <std::size_t N>
QTableWidget *grade(QWidget *parent, const char *name, const Coluna (&cols)[N])
{
    auto *g = new QTableWidget(0, int(N), parent);
    g->setObjectName(QLatin1String(name));
    ui::applyGridDefaults(g);
    QStringList titulos;
    for (const Coluna &c : cols)
        titulos << QString::fromUtf8(c.titulo);
    g->setHorizontalHeaderLabels(titulos);
    return g;
}

template <std::size_t N>
QStringList nomes(const Coluna (&cols)[N])
{
    QStringList out;
    for (const Coluna &c : cols)
        out << QString::fromUtf8(c.nome) + u':' + QString::number(c.casas);
    return out;
}

} // namespace

TfrmRptRelInventNF::TfrmRptRelInventNF(db::Database &db, int company, QWidget *parent)
    : TfrmTempRel(parent), db_(db), company_(company)
{
    setObjectName(u"frmRptRelInventNF"_s);
    setWindowTitle(u":: Inventário ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();

    auto *exportar = new QToolButton(this);
    exportar->setObjectName(u"btnExportar"_s);
    exportar->setText(u"Exportar"_s);
    exportar->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportar);
    const char *entradas[] = {"Microsoft Excel", "HTML (Internet)", "Arquivo Texto Colunado",
                              "Arquivo Texto CSV"};
    for (int i = 0; i < 4; ++i)
        connect(menu->addAction(QString::fromUtf8(entradas[i])), &QAction::triggered, this,
                [this, i] { ui::guarded([this, i] { exporta(i); }); });
    exportar->setMenu(menu);
    tblBottom->addWidget(exportar);

    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    wwdtpIni = new QDateEdit(QDate::currentDate(), body());
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpIni->setDisplayFormat(u"dd/MM/yyyy"_s);
    wwdtpIni->setCalendarPopup(true);
    btnPesquisar = new QPushButton(u"&Pesquisar"_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    PageControl1 = new QTabWidget(body());
    PageControl1->setObjectName(u"PageControl1"_s);
    grdTotal = grade(PageControl1, "grdTotal", colunasTotal);
    grdMva = grade(PageControl1, "grdMva", colunasMva);
    PageControl1->addTab(grdTotal, u"Relação Total"_s);
    PageControl1->addTab(grdMva, u"Substituição Tributária-MVA"_s);
    PageControl1->addTab(montaAbaIva(), u"Substituição Tributária-IVA (SP)"_s);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"Filial"_s, body()));
    topo->addWidget(cbbFilial, 1);
    topo->addWidget(new QLabel(u"Posição em"_s, body()));
    topo->addWidget(wwdtpIni);
    topo->addWidget(btnPesquisar);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(topo);
    layout->addWidget(PageControl1, 1);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnCalcular, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCalcularClick(); }); });
    connect(btnGerarArq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarArqClick(); }); });
    connect(grdIva, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!carregando_)
            ui::guarded([this, item] { corrigeLinhaIva(item->row()); });
    });
}

QWidget *TfrmRptRelInventNF::montaAbaIva()
{
    auto *aba = new QWidget(PageControl1);
    aba->setObjectName(u"tabIva"_s);
    chkClasses = new QListWidget(aba);
    chkClasses->setObjectName(u"chkClasses"_s);
    const auto campo = [aba](const char *name, bool leitura) {
        auto *e = new QLineEdit(aba);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(leitura);
        return e;
    };
    edtCnpj = campo("edtCnpj", true);
    edtIe = campo("edtIe", true);
    edtNome = campo("edtNome", true);
    edtFinalidade = campo("edtFinalidade", false);
    wwmedDataGeracao = new QDateEdit(QDate::currentDate(), aba);
    wwmedDataGeracao->setObjectName(u"wwmedDataGeracao"_s);
    wwmedDataGeracao->setDisplayFormat(u"dd/MM/yyyy"_s);
    edtSldCredor = campo("edtSldCredor", false);
    edtSldCredor->setText(u"0,00"_s);
    edtTotDev = campo("edtTotDev", true);
    edtARecolher = campo("edtARecolher", true);
    edtNumParc = campo("edtNumParc", false);
    btnCalcular = new QPushButton(u"&Calcular"_s, aba);
    btnCalcular->setObjectName(u"btnCalcular"_s);
    btnGerarArq = new QPushButton(u"&Gerar Arq."_s, aba);
    btnGerarArq->setObjectName(u"btnGerarArq"_s);
    grdIva = grade(aba, "grdIva", colunasIva);

    auto *classes = new QGroupBox(u"Filtre a classe de estoque desejada"_s, aba);
    (new QVBoxLayout(classes))->addWidget(chkClasses);
    auto *r1 = new QGroupBox(u"Registro 1"_s, aba);
    auto *f1 = new QFormLayout(r1);
    f1->addRow(u"CNPJ"_s, edtCnpj);
    f1->addRow(u"IE"_s, edtIe);
    f1->addRow(u"Nome Contribuinte"_s, edtNome);
    f1->addRow(u"Cód.Finalidade Arq."_s, edtFinalidade);
    f1->addRow(u"Dt.Lenvant.Estoque"_s, wwmedDataGeracao);
    auto *r2 = new QGroupBox(u"Registro 2"_s, aba);
    (new QVBoxLayout(r2))->addWidget(grdIva);
    auto *r3 = new QGroupBox(u"Registro 3"_s, aba);
    auto *f3 = new QFormLayout(r3);
    f3->addRow(u"Sdo.Credor Aproveitado"_s, edtSldCredor);
    f3->addRow(u"ICMS Tot.Devido Estoques"_s, edtTotDev);
    f3->addRow(u"ICMS a Rec. Estoques"_s, edtARecolher);
    f3->addRow(u"Núm.Parc.Pagto"_s, edtNumParc);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCalcular);
    botoes->addWidget(btnGerarArq);
    auto *cima = new QHBoxLayout;
    cima->addWidget(classes);
    cima->addWidget(r1, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(r3, 1);
    baixo->addLayout(botoes);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(cima);
    layout->addWidget(r2, 1);
    layout->addLayout(baixo);
    return aba;
}

void TfrmRptRelInventNF::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (event->spontaneous())
        return;
    ui::guarded([this] {
        const app::LookupScope scope = app::lookupScope(db_, company_, usuarioAtual().userCode);
        cbbFilial->clear();
        PreencheComboFiliais(db_, scope, false, cbbFilial);
        cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
        chkClasses->clear();
        QSqlQuery q = db_.exec(u"SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ?"
                               " ORDER BY DESCRICAO"_s,
                               {company_});
        while (q.next()) {
            auto *item = new QListWidgetItem(q.value(1).toString(), chkClasses);
            item->setData(Qt::UserRole, q.value(0).toInt());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        wwmedDataGeracao->setDate(QDate::currentDate());
    });
}

int TfrmRptRelInventNF::filialEscolhida() const
{
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

void TfrmRptRelInventNF::mostra(QTableWidget *grid, const db::RowSet &rows,
                                const QStringList &colunas)
{
    carregando_ = true;
    const auto fim = qScopeGuard([this] { carregando_ = false; });
    grid->setRowCount(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        grid->insertRow(int(i));
        for (int c = 0; c < colunas.size(); ++c) {
            const QString nome = colunas[c].section(u':', 0, 0);
            const int casas = colunas[c].section(u':', 1).toInt();
            const QVariant v = rows.value(i, nome);
            auto *item = new QTableWidgetItem(casas < 0 ? v.toString()
                                                        : numeroBr(v.toDouble(), casas));
            if (casas >= 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setData(Qt::UserRole, v);
            grid->setItem(int(i), c, item);
        }
    }
}

// The inventory routines read the whole movement history of a branch: a job the clerk may
// cancel, on a connection of its own when it can.
static db::RowSet consultaInventario(db::Database &db,
                                     const std::function<db::RowSet(db::Database &)> &busca,
                                     bool &cancelado)
{
    db::RowSet rows;
    jobs::Job job;
    job.titulo = u":: Inventário ::"_s;
    job.banco = &db;
    job.conexaoPropria = true;
    job.trabalho = [&rows, &busca](db::Database &conn, jobs::JobControl &control) {
        control.setStatus(u"Aguarde..."_s);
        rows = busca(conn);
    };
    const jobs::JobOutcome out = jobs::runJob(job);
    if (out.falhou())
        throw Error(out.mensagem);
    cancelado = out.cancelado();
    return rows;
}

void TfrmRptRelInventNF::btnPesquisarClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPainel0->setText(u"Aguarde..."_s);
    const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const int empresa = company_;
    const int filial = filialEscolhida();
    const QDate posicao = wwdtpIni->date();
    bool cancelado = false;
    switch (PageControl1->currentIndex()) {
    case 0:
        total_ = consultaInventario(
            db_,
            [=](db::Database &conn) {
                return SP_ERP_CONSINVENT_FISCAL(conn, empresa, filial, posicao);
            },
            cancelado);
        mostra(grdTotal, total_, nomes(colunasTotal));
        break;
    case 1:
        mostra(grdMva,
               consultaInventario(
                   db_,
                   [=](db::Database &conn) {
                       return SP_ERP_CONSINVENT_FISCAL_ST(conn, empresa, filial, posicao);
                   },
                   cancelado),
               nomes(colunasMva));
        break;
    default: {
        QStringList codigos;
        for (int i = 0; i < chkClasses->count(); ++i)
            if (chkClasses->item(i)->checkState() == Qt::Checked)
                codigos << chkClasses->item(i)->data(Qt::UserRole).toString();
        const QString classes = codigos.join(u", "_s);
        QSqlQuery q = db_.exec(u"SELECT CNPJ, IE, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND"
                               " COD_DIV = ?"_s,
                               {company_, filialEscolhida()});
        const bool achou = q.next();
        edtCnpj->setText(achou ? q.value(0).toString() : QString());
        edtIe->setText(achou ? q.value(1).toString() : QString());
        edtNome->setText(achou ? q.value(2).toString() : QString());
        mostra(grdIva,
               consultaInventario(
                   db_,
                   [=](db::Database &conn) {
                       return SP_ERP_CONSINVENT_FISCAL_ST_SP(conn, empresa, filial, posicao,
                                                             classes);
                   },
                   cancelado),
               nomes(colunasIva));
        ivaAberta_ = !cancelado;
    }
    }
    stbPainel0->setText(cancelado ? QString() : u"Concluído!"_s);
}

QList<LinhaInventarioST> TfrmRptRelInventNF::linhasIva() const
{
    QList<LinhaInventarioST> out;
    const auto valor = [this](int r, int c) {
        const std::optional<double> v = ValorDigitado(grdIva->item(r, c)->text());
        return v ? *v : 0.0;
    };
    for (int r = 0; r < grdIva->rowCount(); ++r) {
        LinhaInventarioST l;
        l.codProd = grdIva->item(r, 0)->text().toInt();
        l.qtd = valor(r, 1);
        l.vrUltAquis = valor(r, 2);
        l.valorTotal = valor(r, 3);
        l.stAliqInt = valor(r, 4);
        l.ivaSt = valor(r, 5);
        // The tax owed is kept unrounded: the grid's text shows it to cents only.
        l.vlrImpDev = grdIva->item(r, 6)->data(Qt::UserRole).toDouble();
        l.tipoMercSt = grdIva->item(r, 7)->text();
        l.descricao = grdIva->item(r, 8)->text();
        l.unid = grdIva->item(r, 9)->text();
        out << l;
    }
    return out;
}

void TfrmRptRelInventNF::corrigeLinhaIva(int row)
{
    LinhaInventarioST l = linhasIva().value(row);
    RecalculaLinhaInventarioST(l);
    carregando_ = true;
    const auto fim = qScopeGuard([this] { carregando_ = false; });
    grdIva->item(row, 3)->setText(numeroBr(l.valorTotal, 2));
    grdIva->item(row, 6)->setText(numeroBr(l.vlrImpDev, 2));
    grdIva->item(row, 6)->setData(Qt::UserRole, l.vlrImpDev);
}

bool TfrmRptRelInventNF::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (PageControl1->currentIndex() == 1) {
        MensagemSistema(u"Função indisponível para a Substituição Tributária-MVA !"_s, u"E"_s);
    } else if (PageControl1->currentIndex() == 2) {
        MensagemSistema(u"Função indisponível para a Substituição Tributária-IVA (SP) !"_s, u"E"_s);
    } else {
        report::StandardHeader h;
        h.emissao = QDateTime::currentDateTime();
        report::ShowPreview(ImprimeInventarioFiscal(total_, wwdtpIni->text(), h), windowTitle(),
                            this);
    }
    stbPainel0->setText(u"Concluído!"_s);
    return true;
}

void TfrmRptRelInventNF::btnCalcularClick()
{
    if (!ivaAberta_)
        return;
    IcmsEstoqueST r;
    try {
        r = CalculaIcmsEstoqueST(linhasIva(), edtSldCredor->text());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        edtSldCredor->setFocus();
        return;
    }
    edtTotDev->setText(numeroBr(r.totalDevido, 2));
    edtARecolher->setText(numeroBr(r.aRecolher, 2));
}

void TfrmRptRelInventNF::btnGerarArqClick()
{
    if (!ivaAberta_)
        return;
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Salvar;
    pedido.inicio = homePath(u"Fiscal"_s);
    QDir().mkpath(pedido.inicio);
    const QString path = ui::EscolheArquivo(pedido);
    if (path.isEmpty())
        return;
    LevantamentoEstoqueST c;
    c.cnpj = edtCnpj->text();
    c.ie = edtIe->text();
    c.razaoSocial = edtNome->text();
    c.finalidade = edtFinalidade->text();
    c.dataLevantamento = wwmedDataGeracao->date();
    c.saldoCredor = edtSldCredor->text();
    c.totalDevido = edtTotDev->text();
    c.aRecolher = edtARecolher->text();
    c.numParcelas = edtNumParc->text();
    records::gravaArquivoCompleto(path, ArquivoLevantamentoEstoqueST(c, linhasIva()));
    MensagemSistema(u"Fim da geração do arquivo !"_s, u"I"_s);
}

void TfrmRptRelInventNF::exporta(int entrada)
{
    if (PageControl1->currentIndex() > 1)
        return;
    const QTableWidget *grid = PageControl1->currentIndex() == 0 ? grdTotal : grdMva;
    static const char *const arquivos[] = {"exportgrid.slk", "exportgrid.html", "export.txt",
                                           "export.csv"};
    const ui::GridExportType tipos[] = {ui::GridExportType::Sylk, ui::GridExportType::Html,
                                        ui::GridExportType::Text, ui::GridExportType::Text};
    const QString path = homePath(QString::fromLatin1(arquivos[entrada]));
    ui::exportGrid(*grid, tipos[entrada], path, entrada == 3 ? u',' : u'\t');
    ui::openExportedFile(path);
}

} // namespace tarvo::invoicing
