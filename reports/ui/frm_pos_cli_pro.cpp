/*
 * Searches which products a customer bought in a period and shows them in a grid, with the
 * purchases in a second grid and a bar chart. A customer is chosen by typing a code or through the
 * lookup dialog; both ways end in carregaCliente, which sets codCli_, and zero there means none
 * chosen. btnPesqClick validates the filters and keeps its two results in positivacao_ and
 * periodos_, which feed the grids, desenhaGrafico and later the printing. BitBtn1Click therefore
 * needs a search that found rows.
 */
#include "reports/ui/frm_pos_cli_pro.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "reports/customer_positivation.h"
#include "reports/ui/eixo_inteiro.h"
#include "reports/ui/forma_antiga.h"
#include "reports/ui/grade_linhas.h"
#include "sales/ui/f_con_cliente.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Holds the window constructed last without owning it; it becomes null by itself when that window
// is destroyed.
QPointer<TfrmPosCliPro> frmPosCliPro;

TfrmPosCliPro::TfrmPosCliPro(QWidget *parent)
    : TfrmPosCliPro(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPosCliPro::TfrmPosCliPro(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmPosCliPro"_s);
    setWindowTitle(Caption());
    // Closing deletes the object, so it must be created with new, and a plain pointer to it
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    frmPosCliPro = this;
    // Has to exist before the two calls below, which fetch it back through layout() and add their
    // parts to it from top to bottom.
    auto *raiz = new QVBoxLayout(this);
    montaFiltros();
    montaResultados();
    // Comes after montaResultados, which creates the btnAjuda passed here, and puts the footer
    // below the rest.
    stbPainel0 = RodapeFormaAntiga(this, raiz, StatusBar1, btnAjuda);
    resize(1000, 640);
}

TfrmPosCliPro::~TfrmPosCliPro()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // Leaves the pointer alone when a newer window has already taken it.
    if (frmPosCliPro == this)
        frmPosCliPro = nullptr;
}

QString TfrmPosCliPro::Caption()
{
    return u":: Positivação Cliente X Produtos ::"_s;
}

void TfrmPosCliPro::montaFiltros()
{
    auto *grade = new QGridLayout;
    // The cast relies on the constructor having installed a QVBoxLayout; another layout type there
    // would break it without a compile error.
    static_cast<QVBoxLayout *>(layout())->addLayout(grade);
    edtAnoBase = new QSpinBox(this);
    edtAnoBase->setObjectName(u"edtAnoBase"_s);
    // The range goes first: a QSpinBox starts at 0 to 99 and would cut 2005 down to 99.
    edtAnoBase->setRange(1900, 2100);
    edtAnoBase->setValue(2005);
    grade->addWidget(new QLabel(u"Ano Base (Produtos)"_s, this), 0, 0);
    grade->addWidget(edtAnoBase, 0, 1);
    edtDatIni = criaEditData(this, u"edtDatIni"_s);
    edtDatFim = criaEditData(this, u"edtDatFim"_s);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(edtDatIni);
    periodo->addWidget(new QLabel(u"até"_s, this));
    periodo->addWidget(edtDatFim);
    periodo->addStretch();
    grade->addWidget(new QLabel(u"Período (Pedidos) de"_s, this), 0, 2);
    grade->addLayout(periodo, 0, 3);
    edtCodCli = new QLineEdit(this);
    edtCodCli->setObjectName(u"edtCodCli"_s);
    edtCodCli->setMaxLength(6);
    edtCodCli->setMaximumWidth(80);
    // Digits alone, six at most, so toInt in edtCodCliExit cannot overflow. The pattern also
    // accepts an empty text.
    edtCodCli->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,6}"_s), edtCodCli));
    btnPesqCliente = new QPushButton(u"..."_s, this);
    btnPesqCliente->setObjectName(u"btnPesqCliente"_s);
    dbeNome_Fantasia = new QLineEdit(this);
    dbeNome_Fantasia->setObjectName(u"dbeNome_Fantasia"_s);
    dbeNome_Fantasia->setReadOnly(true);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(edtCodCli);
    cliente->addWidget(btnPesqCliente);
    cliente->addWidget(dbeNome_Fantasia, 1);
    grade->addWidget(new QLabel(u"Cliente"_s, this), 1, 0);
    grade->addLayout(cliente, 1, 1, 1, 3);
    auto *tipo = new QGroupBox(u"Tipo de Impressão"_s, this);
    tipo->setObjectName(u"rdgTipoImp"_s);
    auto *linhaTipo = new QHBoxLayout(tipo);
    rdbPadrao = new QRadioButton(u"Padrão (1 coluna, 6 compras do cliente)"_s, tipo);
    rdbColunado = new QRadioButton(u"Colunado (2 colunas, apenas 1 compra do cliente)"_s, tipo);
    rdbPadrao->setChecked(true);
    linhaTipo->addWidget(rdbPadrao);
    linhaTipo->addWidget(rdbColunado);
    grade->addWidget(tipo, 2, 0, 1, 4);
    connect(edtCodCli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodCliExit(); }); });
    connect(btnPesqCliente, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClienteClick(); }); });
}

void TfrmPosCliPro::montaResultados()
{
    auto *raiz = static_cast<QVBoxLayout *>(layout());
    dtgConsulta = new QTableView(this);
    dtgConsulta->setObjectName(u"dtgConsulta"_s);
    raiz->addWidget(dtgConsulta, 2);
    auto *baixo = new QHBoxLayout;
    dtgPeriodos = new QTableView(this);
    dtgPeriodos->setObjectName(u"dtgPeriodos"_s);
    dtgPeriodos->setMaximumWidth(300);
    baixo->addWidget(dtgPeriodos);
    // The view takes ownership of the chart, and the chart takes the series added below. Series1
    // lives as long as the window and is emptied and refilled at each search.
    DBChart1 = new QChartView(new QChart, this);
    DBChart1->setObjectName(u"DBChart1"_s);
    DBChart1->setMinimumHeight(200);
    DBChart1->chart()->legend()->setVisible(false);
    Series1 = new QBarSeries(DBChart1->chart());
    DBChart1->chart()->addSeries(Series1);
    baixo->addWidget(DBChart1, 1);
    raiz->addLayout(baixo, 2);
    auto *botoes = new QHBoxLayout;
    btnPesq = new QPushButton(u"Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);
    BitBtn1 = new QPushButton(u"Imprimir"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    for (QPushButton *b : {btnPesq, BitBtn1, btnAjuda, btnFechar})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    connect(btnPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnPesqClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::guarded([this] { BitBtn1Click(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmPosCliPro::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and are passed over. The call with 0 runs no query; it just clears the name.
    if (!event->spontaneous() && codCli_ == 0)
        carregaCliente(0);
}

// Forgets the previous customer before looking up the new one, so a code that is not found, or a
// query that throws, leaves codCli_ at 0 and btnPesqClick refuses to search. A typed "000123"
// arrives as 123, and codCli_ takes it once the lookup returns a row.
void TfrmPosCliPro::carregaCliente(int codigo)
{
    codCli_ = 0;
    dbeNome_Fantasia->clear();
    if (codigo == 0)
        return;
    const db::RowSet c = ConsultaClientePositivacao(db_, codigo, db::currentCompany());
    if (c.isEmpty())
        return;
    codCli_ = codigo;
    dbeNome_Fantasia->setText(c.value(0, u"NOME_FANTASIA"_s).toString());
}

void TfrmPosCliPro::edtCodCliExit()
{
    const QString texto = edtCodCli->text().trimmed();
    if (!texto.isEmpty())
        carregaCliente(texto.toInt());
}

void TfrmPosCliPro::btnPesqClienteClick()
{
    sales::TF_conCliente consulta(db_, this);
    consulta.setWindowFlag(Qt::Window);
    consulta.move(30, 30);
    consulta.exec();
    // The result of exec is not used; a code above zero is what tells that a customer was picked.
    if (consulta.CodCli() > 0) {
        edtCodCli->setText(QString::number(consulta.CodCli()));
        // Setting the text from code does not emit editingFinished, so the customer has to be
        // loaded here.
        carregaCliente(consulta.CodCli());
    }
}

// Writes to data on success alone. On a text that is no date it reports it, returns the focus to
// that field and gives false.
bool TfrmPosCliPro::leData(QLineEdit *edit, QDate &data)
{
    const std::optional<QDate> d = lerDataBR(edit->text());
    if (!d) {
        MensagemSistema(u"A data "_s + edit->text() + u" é inválida."_s, u"I"_s);
        edit->setFocus();
        return false;
    }
    data = *d;
    return true;
}

bool TfrmPosCliPro::btnPesqClick()
{
    QDate ini, fim;
    // The second date is not read when the first fails, so the user gets one message at a time.
    if (!leData(edtDatIni, ini) || !leData(edtDatFim, fim))
        return false;
    // A period of one day passes, as equal dates are not out of order.
    if (fim < ini) {
        MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
        edtDatIni->setFocus();
        return false;
    }
    if (codCli_ == 0) {
        MensagemSistema(u"Cliente não selecionado !"_s, u"I"_s);
        edtCodCli->setFocus();
        return false;
    }
    stbPainel0->setText(u"Aguarde consultando..."_s);
    // Painted at once: the two queries below hold the event loop, and a normal update would show
    // the text after they are over.
    stbPainel0->repaint();
    // One set of arguments for both queries, so the products and the purchase dates describe the
    // same search.
    const SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args a{.PANO_BASE = edtAnoBase->value(),
                                                   .PDAT_INI = ini,
                                                   .PDAT_FIM = fim,
                                                   .PCOD_CLI = codCli_,
                                                   .PCOD_EMP = db::currentCompany()};
    positivacao_ = SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db_, a);
    periodos_ = SP_ERP_CONSDATASPOSITIV_CLIENTEPRODUTO(db_, a);
    stbPainel0->clear();
    QList<ColunaGrade> colunas{{u"COD_PROD"_s, u"Cód.Prod."_s, {}},
                               {u"DESCRICAO"_s, u"Produto"_s, {}}};
    // Adds a pair of columns for each of six purchases, which makes 14 with the two above. For k =
    // 2 these are DADOS2_QTD_FAT, headed "Qtd 2", and DADOS2_VLR_UNIT, headed "Vr.Unit. 2".
    for (int k = 1; k <= 6; ++k)
        // Quantities with three decimals on screen, as every grid of the program.
        colunas << ColunaGrade{u"DADOS%1_QTD_FAT"_s.arg(k), u"Qtd %1"_s.arg(k), u"#,##0.000"_s}
                << ColunaGrade{u"DADOS%1_VLR_UNIT"_s.arg(k), u"Vr.Unit. %1"_s.arg(k),
                               u"#,##0.00"_s};
    PreencheGrade(dtgConsulta, positivacao_, colunas);
    PreencheGrade(dtgPeriodos, periodos_,
                  {{u"NUM_DADOS"_s, u"Num.Ref."_s, {}},
                   {u"DATA_DADOS"_s, u"Data"_s, kData},
                   {u"QTDE_DADOS"_s, u"Freq. Prod."_s, {}}});
    desenhaGrafico();
    return true;
}

// One red bar per purchase, by date as the purchases' result gives them.
void TfrmPosCliPro::desenhaGrafico()
{
    QChart *chart = DBChart1->chart();
    // Also deletes the bar set of the previous search, which the series owns.
    Series1->clear();
    // Without this each search would add another pair of axes. removeAxis hands the axis back to
    // the caller, hence the delete; axes() returns a list of its own, so removing inside the loop
    // does not disturb it.
    for (QAbstractAxis *a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
    auto *set = new QBarSet(u"Freq. Prod."_s);
    set->setColor(Qt::red);
    QStringList datas;
    int maximo = 0;
    // Bars and date labels are matched by position, so both grow in the same pass. Quantities 3, 8
    // and 5 give three bars and a maximum of 8; with no rows the maximum stays 0.
    for (qsizetype i = 0; i < periodos_.size(); ++i) {
        const int qtd = periodos_.value(i, u"QTDE_DADOS"_s).toInt();
        set->append(qtd);
        datas << periodos_.value(i, u"DATA_DADOS"_s).toDate().toString(u"dd/MM/yy"_s);
        maximo = std::max(maximo, qtd);
    }
    Series1->append(set);
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(datas);
    // An axis must belong to the chart before a series can be attached to it, for this one and the
    // value axis below. The chart then owns both.
    chart->addAxis(eixoX, Qt::AlignBottom);
    Series1->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    EscalaInteira(eixoY, maximo);
    chart->addAxis(eixoY, Qt::AlignLeft);
    Series1->attachAxis(eixoY);
}

bool TfrmPosCliPro::BitBtn1Click()
{
    // Empty both before the first search and after one that found nothing.
    if (positivacao_.isEmpty()) {
        MensagemSistema(u"Efetue a pesquisa para impressão !"_s, u"I"_s);
        return false;
    }
    const int empresa = db::currentCompany();
    const db::RowSet cliente = ConsultaClientePositivacao(db_, codCli_, empresa);
    CabecalhoPositivacao cab{edtDatIni->text(), edtDatFim->text(), {}};
    // The standard layout prints the rows kept from the last search, so the products are not
    // queried again.
    if (rdbPadrao->isChecked()) {
        report::ShowPreview(DesenhaPositivacaoPadrao(cliente, positivacao_, periodos_, cab),
                            Caption(), this);
    } else {
        // The column layout has its own query, by customer, base year and company. The period goes
        // to its heading but not to that query, and the base year is put in the heading in this
        // mode alone.
        cab.anoBase = QString::number(edtAnoBase->value());
        const db::RowSet itens =
            SP_ERP_POSITIVACAO_CLIENTE_COLUNADO(db_, codCli_, edtAnoBase->value(), empresa);
        report::ShowPreview(DesenhaPositivacaoColunado(cliente, itens, cab), Caption(), this);
    }
    return true;
}

} // namespace tarvo::reports
