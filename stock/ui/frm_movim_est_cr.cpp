#include "stock/ui/frm_movim_est_cr.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "receivables/tdm_crp.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

QLineEdit *campo(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMinimumWidth(largura);
    return e;
}

bool tecla(QEvent *e, int k)
{
    return e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == k;
}

} // namespace

TfrmMovimEstCR::TfrmMovimEstCR(db::Database &db, receivables::Tdm_crp &crp,
                               const receipt::ChaveTituloReceber &titulo, int cliente,
                               const MovimentoJanelaTitulo &movimento, QWidget *parent)
    : QDialog(parent), db_(db), crp_(crp), titulo_(titulo), cliente_(cliente)
{
    setObjectName(QStringLiteral("TfrmMovimEstCR"));
    setWindowTitle(QStringLiteral(":: Contas a Receber ::"));
    auto *raiz = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral(":: Geração do Contas a Receber ::"), this);
    cabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    cabecalho->setAlignment(Qt::AlignCenter);
    QFont f = cabecalho->font();
    f.setBold(true);
    cabecalho->setFont(f);
    raiz->addWidget(cabecalho);

    auto *linha = new QHBoxLayout;
    lblLancamento = new QLabel(QStringLiteral("Lançamento : %1").arg(movimento.lanc), this);
    lblLancamento->setObjectName(QStringLiteral("lblLancamento"));
    edtTitulo = campo(this, "edtTitulo", 90);
    edtData = campo(this, "edtData", 90);
    edtTitulo->setMaximumWidth(120);
    edtData->setMaximumWidth(120);
    edtTitulo->setReadOnly(true);
    edtData->setReadOnly(true);
    edtTitulo->setText(QString::number(titulo_.titulo));
    edtData->setText(movimento.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    linha->addWidget(lblLancamento);
    linha->addSpacing(16);
    linha->addWidget(new QLabel(QStringLiteral("TÍtulo"), this));
    linha->addWidget(edtTitulo);
    linha->addWidget(new QLabel(QStringLiteral("Data"), this));
    linha->addWidget(edtData);
    linha->addStretch();
    raiz->addLayout(linha);

    auto *meio = new QHBoxLayout;
    grdParcelas = new QTableView(this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->verticalHeader()->hide();
    grdParcelas->setMinimumWidth(330);
    modelo_ = new db::DatasetModel(&crp_.tb_parcelas, this);
    modelo_->setReadOnly(true);
    modelo_->setColumns({{QStringLiteral("PARCELA"), QStringLiteral("Parc.")},
                         {QStringLiteral("VR_PAR"), QStringLiteral("Valor")},
                         {QStringLiteral("DT_VECTO"), QStringLiteral("Dt.Vencto.")}});
    grdParcelas->setModel(modelo_);
    // The grid's row is the current instalment.
    connect(grdParcelas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid())
                    modelo_->setCurrentRow(atual.row());
            });
    meio->addWidget(grdParcelas, 1);
    auto *direita = new QVBoxLayout;
    btnRecalcular = new QPushButton(QStringLiteral("&Recalcular"), this);
    btnRecalcular->setObjectName(QStringLiteral("btnRecalcular"));
    direita->addWidget(btnRecalcular);
    pnlRecalcular = new QWidget(this);
    pnlRecalcular->setObjectName(QStringLiteral("pnlRecalcular"));
    auto *gr = new QGridLayout(pnlRecalcular);
    edtNumParc = campo(pnlRecalcular, "edtNumParc", 60);
    edtIntDias = campo(pnlRecalcular, "edtIntDias", 60);
    btnOk = new QPushButton(QStringLiteral("&Ok"), pnlRecalcular);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    gr->addWidget(new QLabel(QStringLiteral("Nº Parc."), pnlRecalcular), 0, 0);
    gr->addWidget(new QLabel(QStringLiteral("Int. dias"), pnlRecalcular), 0, 1);
    gr->addWidget(edtNumParc, 1, 0);
    gr->addWidget(edtIntDias, 1, 1);
    gr->addWidget(btnOk, 1, 2);
    pnlRecalcular->hide();
    direita->addWidget(pnlRecalcular);
    direita->addStretch();
    meio->addLayout(direita);
    raiz->addLayout(meio);

    auto *rodape = new QHBoxLayout;
    edtValor = campo(this, "edtValor", 100);
    edtVencto = new QDateEdit(this);
    edtVencto->setObjectName(QStringLiteral("edtVencto"));
    edtVencto->setCalendarPopup(true);
    edtVencto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setToolTip(QStringLiteral("Salvar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    rodape->addWidget(new QLabel(QStringLiteral("Valor"), this));
    rodape->addWidget(edtValor);
    rodape->addWidget(new QLabel(QStringLiteral("Vencto."), this));
    rodape->addWidget(edtVencto);
    rodape->addWidget(btnSalvar);
    rodape->addStretch();
    rodape->addWidget(btnFechar);
    raiz->addLayout(rodape);
    for (QWidget *w : {static_cast<QWidget *>(edtValor), static_cast<QWidget *>(edtVencto),
                       static_cast<QWidget *>(btnSalvar)})
        w->setEnabled(false);

    connect(btnRecalcular, &QPushButton::clicked, this, &TfrmMovimEstCR::Recalcular);
    connect(btnOk, &QPushButton::clicked, this, [this] { ConfirmaRecalculo(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { SalvaParcela(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    for (QObject *o : std::initializer_list<QObject *>{edtTitulo, edtNumParc, edtValor})
        o->installEventFilter(this);
    crp_.tb_parcelas.setSql(QStringLiteral("SELECT * FROM CR_PARCELAS WHERE COD_EMP = ? AND"
                                           " COD_DIV = ? AND TIPO = ? AND TITULO = ? AND SERIE ="
                                           " ? ORDER BY TITULO, PARCELA"));
    reabreParcelas();
    resize(620, 420);
}

TfrmMovimEstCR::~TfrmMovimEstCR() = default;

void TfrmMovimEstCR::reabreParcelas()
{
    db::Dataset &p = crp_.tb_parcelas;
    p.Close();
    p.setParams({titulo_.empresa, titulo_.filial, titulo_.tipo, titulo_.titulo, titulo_.serie});
    p.Open();
    if (modelo_->rowCount() > 0)
        grdParcelas->selectRow(0);
}

bool TfrmMovimEstCR::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == edtTitulo) {
        if (tecla(e, Qt::Key_Return) || tecla(e, Qt::Key_Enter)) {
            EditaParcela();
            return true;
        }
        if (tecla(e, Qt::Key_Escape)) {
            accept();
            return true;
        }
        if (tecla(e, Qt::Key_Down) || tecla(e, Qt::Key_Up)) {
            const int linha = modelo_->currentRow() + (tecla(e, Qt::Key_Down) ? 1 : -1);
            if (linha >= 0 && linha < modelo_->rowCount())
                grdParcelas->selectRow(linha);
            return true;
        }
    } else if (objeto == edtNumParc) {
        if (e->type() == QEvent::FocusIn) {
            edtNumParc->setText(QStringLiteral("1"));
            edtIntDias->setText(QStringLiteral("30"));
        } else if (tecla(e, Qt::Key_Escape)) {
            pnlRecalcular->hide();
            return true;
        }
    } else if (objeto == edtValor && tecla(e, Qt::Key_Escape)) {
        CancelaEdicao();
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}

void TfrmMovimEstCR::Recalcular()
{
    pnlRecalcular->show();
    edtNumParc->setFocus();
    // The count field is entered at once: its defaults.
    edtNumParc->setText(QStringLiteral("1"));
    edtIntDias->setText(QStringLiteral("30"));
}

bool TfrmMovimEstCR::ConfirmaRecalculo()
{
    bool okN = false, okD = false;
    const int n = edtNumParc->text().trimmed().toInt(&okN);
    const int d = edtIntDias->text().trimmed().toInt(&okD);
    if (!okN || !okD || n < 1)
        return false;
    bool feito = false;
    try {
        feito = receipt::RecalculaParcelasReceber(db_, titulo_, cliente_, n, d);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("I"));
    }
    reabreParcelas();
    pnlRecalcular->hide();
    edtTitulo->setFocus();
    return feito;
}

void TfrmMovimEstCR::EditaParcela()
{
    db::Dataset &p = crp_.tb_parcelas;
    if (!p.Active() || p.IsEmpty())
        return;
    editando_ = true;
    edtValor->setText(formatFloat(p.FieldByName(QStringLiteral("VR_PAR")).AsFloat(), 2));
    edtVencto->setDate(p.FieldByName(QStringLiteral("DT_VECTO")).AsDateTime().date());
    for (QWidget *w : {static_cast<QWidget *>(edtValor), static_cast<QWidget *>(edtVencto),
                       static_cast<QWidget *>(btnSalvar)})
        w->setEnabled(true);
    edtValor->setFocus();
}

void TfrmMovimEstCR::CancelaEdicao()
{
    editando_ = false;
    edtValor->clear();
    for (QWidget *w : {static_cast<QWidget *>(edtValor), static_cast<QWidget *>(edtVencto),
                       static_cast<QWidget *>(btnSalvar)})
        w->setEnabled(false);
    edtTitulo->setFocus();
}

bool TfrmMovimEstCR::SalvaParcela()
{
    if (!editando_)
        return false;
    double valor = 0;
    try {
        valor = TextoParaValor(edtValor->text());
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("Informe um valor válido para a parcela."),
                        QStringLiteral("I"));
        edtValor->setFocus();
        return false;
    }
    const int parcela = crp_.tb_parcelas.FieldByName(QStringLiteral("PARCELA")).AsInteger();
    try {
        receipt::SalvaParcelaReceber(db_, titulo_, parcela, valor, edtVencto->date());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("I"));
        return false;
    }
    CancelaEdicao();
    reabreParcelas();
    crp_.tb_parcelas.Locate(QStringLiteral("PARCELA"), parcela);
    grdParcelas->selectRow(modelo_->currentRow());
    return true;
}

} // namespace tarvo::stock
