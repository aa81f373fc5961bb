#include "collection/ui/frm_reimp_boleto.h"

#include "collection/cancela_boleto.h"
#include "collection/tdm_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "collection/reimp_boleto.h"
#include "receivables/retorno_caixa.h"
#include "receivables/tdm_crp.h"
#include "sales/ui/f_con_cliente.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QPushButton *botao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *caixa(QWidget *parent, const QString &nome, int largura, bool numerica)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(largura);
    if (numerica)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    return e;
}

QString dataBoleto(const QVariant &v)
{
    return v.isNull() ? QString() : db::toDateTime(v).toString(u"dd/MM/yyyy"_s);
}

} // namespace

QString TfrmReimpBoleto::Caption()
{
    return u":: ReImpressão de Boletos ::"_s;
}

TfrmReimpBoleto::TfrmReimpBoleto(QWidget *parent)
    : TfrmReimpBoleto(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

TfrmReimpBoleto::TfrmReimpBoleto(db::Database &db, collection::TdmCobranca *cobranca,
                                 QWidget *parent)
    : QWidget(parent), db_(&db), cobranca_(cobranca), boletos_(&db, db::Dataset::Kind::Client),
      reimpressao_(&db, db::Dataset::Kind::Client)
{
    setObjectName(u"frmReimpBoleto"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(montaPaginas());

    dbgBoletos = new QTableWidget(0, 7, this);
    dbgBoletos->setObjectName(u"dbgBoletos"_s);
    dbgBoletos->setHorizontalHeaderLabels({u"Núm.Docto"_s, u"Emissão"_s, u"Vencimento"_s,
                                           u"Valor"_s, u"Banco"_s, u"Carteira"_s, u"Situação"_s});
    dbgBoletos->horizontalHeaderItem(ColValor)->setTextAlignment(Qt::AlignRight |
                                                                  Qt::AlignVCenter);
    dbgBoletos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBoletos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBoletos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBoletos->verticalHeader()->hide();
    dbgBoletos->setMinimumSize(620, 260);
    layout->addWidget(dbgBoletos, 1);

    auto *botoes = new QHBoxLayout;
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    btnImprimir = botao(this, u"btnImprimir"_s, u"Imprimir"_s);
    btnImprimir->setEnabled(false);
    btnFechar = botao(this, u"btnFechar"_s, u"Fechar"_s);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    const auto on = [this](QPushButton *b, void (TfrmReimpBoleto::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    on(btnPesqCliente, &TfrmReimpBoleto::btnPesqClienteClick);
    on(btnPesqRomaneio, &TfrmReimpBoleto::btnPesqRomaneioClick);
    on(btnPesqBoleto, &TfrmReimpBoleto::btnPesqBoletoClick);
    on(btnImprimir, &TfrmReimpBoleto::btnImprimirClick);
    on(btnAjuda, &TfrmReimpBoleto::btnAjudaClick);
    connect(btnPesqCli, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { abrePesquisaCliente(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { btnAjudaClick(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // Changing pages puts the cursor into the page's box.
    connect(pgcReimp, &QTabWidget::currentChanged, this, [this](int pagina) {
        QLineEdit *caixas[] = {edtCodCli, edtRomaneio, edtDocumento};
        if (pagina >= 0 && pagina < 3)
            caixas[pagina]->setFocus();
    });
}

TfrmReimpBoleto::~TfrmReimpBoleto() = default;

QWidget *TfrmReimpBoleto::montaPaginas()
{
    pgcReimp = new QTabWidget(this);
    pgcReimp->setObjectName(u"pgcReimp"_s);

    auto *cliente = new QWidget(pgcReimp);
    cliente->setObjectName(u"tsCliente"_s);
    auto *fc = new QFormLayout(cliente);
    auto *linha = new QHBoxLayout;
    edtCodCli = caixa(cliente, u"edtCodCli"_s, 90, true);
    edtCodCli->installEventFilter(this);
    btnPesqCli = botao(cliente, u"btnPesqCli"_s, u"..."_s);
    btnPesqCli->setToolTip(u"Pesquisar cliente"_s);
    edtNomeFantasia = new QLineEdit(cliente);
    edtNomeFantasia->setObjectName(u"edtNomeFantasia"_s);
    edtNomeFantasia->setReadOnly(true);
    edtNomeFantasia->setMinimumWidth(300);
    btnPesqCliente = botao(cliente, u"btnPesqCliente"_s, u"Pesquisar"_s);
    linha->addWidget(edtCodCli);
    linha->addWidget(btnPesqCli);
    linha->addWidget(edtNomeFantasia, 1);
    linha->addWidget(btnPesqCliente);
    fc->addRow(u"Cliente"_s, linha);
    pgcReimp->addTab(cliente, u"Cliente"_s);

    paginaDeBusca(u"tsRomaneio"_s, u"Romaneio"_s, u"Número do Romaneio"_s, u"edtRomaneio"_s,
                  edtRomaneio, btnPesqRomaneio, 120, true);
    paginaDeBusca(u"tsBoleto"_s, u"Boleto"_s, u"Número do Documento"_s, u"edtDocumento"_s,
                  edtDocumento, btnPesqBoleto, 160, false);
    edtDocumento->setMaxLength(20);
    return pgcReimp;
}

// A page of one box and its "Pesquisar" ("btnPesq" and the page's name without "ts").
void TfrmReimpBoleto::paginaDeBusca(const QString &nome, const QString &titulo,
                                    const QString &rotulo, const QString &nomeCaixa,
                                    QLineEdit *&caixaBusca,
                                    QPushButton *&botaoBusca, int largura, bool numerica)
{
    auto *pagina = new QWidget(pgcReimp);
    pagina->setObjectName(nome);
    auto *f = new QFormLayout(pagina);
    auto *l = new QHBoxLayout;
    caixaBusca = caixa(pagina, nomeCaixa, largura, numerica);
    botaoBusca = botao(pagina, u"btnPesq"_s + nome.mid(2), u"Pesquisar"_s);
    l->addWidget(caixaBusca);
    l->addWidget(botaoBusca);
    l->addStretch(1);
    f->addRow(rotulo, l);
    pgcReimp->addTab(pagina, titulo);
}

collection::TdmCobranca &TfrmReimpBoleto::cobranca()
{
    return collection::ModuloDaJanela(cobranca_, *db_, propria_);
}

bool TfrmReimpBoleto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodCli && event->type() == QEvent::FocusOut) {
        QWidget *destino = QApplication::focusWidget();
        if (destino != btnFechar && destino != btnPesqCliente)
            ui::guarded([this] { edtCodCliExit(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmReimpBoleto::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    pgcReimp->setCurrentIndex(PaginaBoleto);
    edtDocumento->setFocus();
}

void TfrmReimpBoleto::closeEvent(QCloseEvent *event)
{
    codCli_ = 0;
    fechaConsultas();
    QWidget::closeEvent(event);
}

void TfrmReimpBoleto::fechaConsultas()
{
    boletos_.Close();
    reimpressao_.Close();
    dbgBoletos->setRowCount(0);
    btnImprimir->setEnabled(false);
}

void TfrmReimpBoleto::limpaOutrasPaginas(Pagina mantida)
{
    if (mantida != PaginaCliente) {
        edtCodCli->clear();
        edtNomeFantasia->clear();
        codCli_ = 0;
    }
    if (mantida != PaginaRomaneio)
        edtRomaneio->clear();
    if (mantida != PaginaBoleto)
        edtDocumento->clear();
}

void TfrmReimpBoleto::edtCodCliExit()
{
    const QString texto = edtCodCli->text().trimmed();
    if (!texto.isEmpty()) {
        // A customer without a trade name is still found.
        const auto nome = app::NomeFantasiaCliente(*db_, db::currentCompany(), texto.toInt());
        codCli_ = 0;
        edtNomeFantasia->clear();
        if (!nome) {
            MensagemSistema(u"Cliente não encontrado na base de dados !"_s, u"I"_s);
        } else {
            codCli_ = texto.toInt();
            edtNomeFantasia->setText(nome->trimmed());
        }
    }
    fechaConsultas();
}

void TfrmReimpBoleto::abrePesquisaCliente()
{
    sales::TF_conCliente consulta(*db_, this);
    consulta.move(30, 30);
    consulta.exec();
    if (consulta.CodCli() == 0)
        return;
    codCli_ = consulta.CodCli();
    edtCodCli->setText(QString::number(codCli_));
    edtNomeFantasia->setText(consulta.NomeFantasia().trimmed());
    fechaConsultas();
}

void TfrmReimpBoleto::mostra(const db::RowSet &rows)
{
    CarregaBoletosReimpressao(rows, boletos_);
    dbgBoletos->setRowCount(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int r = dbgBoletos->rowCount();
        dbgBoletos->insertRow(r);
        const QStringList textos{rows.value(i, u"SEUNUMERO"_s).toString().trimmed(),
                                 dataBoleto(rows.value(i, u"DT_EMISSAO"_s)),
                                 dataBoleto(rows.value(i, u"DT_VENCTO"_s)),
                                 formatFloat(u"#,##0.00"_s, rows.value(i, u"VLR_BOLETO"_s).toDouble()),
                                 rows.value(i, u"COD_BAN"_s).toString().trimmed(),
                                 rows.value(i, u"COD_CAR"_s).toString().trimmed(),
                                 rows.value(i, u"SIT_FLAG"_s).toString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c == ColValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgBoletos->setItem(r, c, item);
        }
    }
    if (dbgBoletos->rowCount() > 0)
        dbgBoletos->setCurrentCell(0, 0);
    btnImprimir->setEnabled(!rows.isEmpty());
}

void TfrmReimpBoleto::pesquisa(
    const std::function<db::RowSet(db::Database &, int empresa)> &consulta)
{
    fechaConsultas();
    mostra(consulta(cobranca().Connection(), db::currentCompany()));
}

void TfrmReimpBoleto::btnPesqClienteClick()
{
    limpaOutrasPaginas(PaginaCliente);
    // a code typed and "Pesquisar" clicked at once: the box was not left, so look it up here
    if (codCli_ == 0 && !edtCodCli->text().trimmed().isEmpty())
        edtCodCliExit();
    if (codCli_ == 0)
        return;
    edtCodCli->setText(QString::number(codCli_));
    pesquisa([codCli = codCli_](db::Database &db, int empresa) {
        return SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI(db, codCli, empresa);
    });
}

void TfrmReimpBoleto::btnPesqRomaneioClick()
{
    limpaOutrasPaginas(PaginaRomaneio);
    pesquisa([romId = edtRomaneio->text().trimmed().toInt()](db::Database &db, int empresa) {
        return SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID(db, romId, empresa);
    });
}

void TfrmReimpBoleto::btnPesqBoletoClick()
{
    limpaOutrasPaginas(PaginaBoleto);
    const QString nosso =
        ObtemNossoNumeroPorSeuNumero(*db_, db::currentCompany(), edtDocumento->text());
    pesquisa([nosso](db::Database &db, int empresa) {
        return SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID(db, nosso, empresa);
    });
}

void TfrmReimpBoleto::btnImprimirClick()
{
    const int empresa = db::currentCompany();
    QString nosso;
    if (pgcReimp->currentIndex() == PaginaBoleto) {
        nosso = ObtemNossoNumeroPorSeuNumero(*db_, empresa, edtDocumento->text());
    } else {
        const int linha = dbgBoletos->currentRow();
        if (linha < 0 || boletos_.RecordCount() == 0)
            return;
        boletos_.SetRecNo(linha + 1);
        nosso = QString::number(boletos_.FieldByName(u"NOSSONUMERO"_s).AsInteger());
    }
    collection::TdmCobranca &dm = cobranca();
    AbreBoletoReimpressao(dm, empresa, nosso, reimpressao_);
    Tdm_crp crp(*db_);
    db::Dataset filiais(*db_);
    filiais.setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ?"_s);
    filiais.setParams({empresa});
    filiais.Open();
    ReimpressaoBoletos reimpressao(dm, crp, filiais, empresa, EnderecoImagensBoleto());
    reimpressao.ImprimeBoletos(reimpressao_, false);
}

void TfrmReimpBoleto::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::receivables
