#include "pricing/ui/frm_multiplas_lista_cidades.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/listas_cidade.h"
#include "pricing/ui/larguras_grade.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <algorithm>

namespace tarvo::pricing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

using ui::guarded;

} // namespace

TfrmMultiplasListaCidades::TfrmMultiplasListaCidades(sales::Tdm_venda *venda, QWidget *parent)
    : ui::TfrmTempManut(parent), proprio_(venda ? nullptr
                                                : std::make_unique<sales::Tdm_venda>(
                                                      db::TRyApplicationContext::ADOConnection())),
      venda_(venda ? venda : proprio_.get()), links_(venda_->Connection())
{
    setObjectName(QStringLiteral("frmMultiplasListaCidades"));
    setWindowTitle(S(":: Múltiplas Listas por Cidade ::"));
    setRoutine(sistemaListasCidade(), kMenuListasCidade, kItemListasCidade);
    links_.setName(QStringLiteral("adodtsMultiplasListasCidade"));
    // Deletions reach the links alone, never the lists or the cities.
    links_.setUpdateTable(QStringLiteral("VD_MULTIPLAS_LISTASCIDADE"));
    edtUniqueTable->setText(QStringLiteral("VD_MULTIPLAS_LISTASCIDADE"));
    setDataset(&links_);
    SegueLargurasCampos(dbGridMain, model());

    rdbOpc1->setText(QStringLiteral("Cidade"));
    rdbOpc2->setText(S("Lista de Preço"));
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    for (QRadioButton *option : {rdbOpc1, rdbOpc2})
        connect(option, &QRadioButton::clicked, this, [this] { guarded([this] { Pesquisar(); }); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        if (ckbTodosRegistros->isChecked())
            guarded([this] { Pesquisar(); });
    });

    // A link is never changed in place: delete it and add another.
    actAlterar->setVisible(false);
    for (QAction *a : tlbPrincipal->actions())
        if (QWidget *w = tlbPrincipal->widgetForAction(a);
            w && w->objectName() == QLatin1String("tlbAlterar"))
            a->setVisible(false);
    removeAction(actAlterar);

    buildDetail();
    rebindAction(actNovo, &TfrmMultiplasListaCidades::actNovoExecute);
    rebindAction(actSalvar, &TfrmMultiplasListaCidades::actSalvarExecute);
}

TfrmMultiplasListaCidades::~TfrmMultiplasListaCidades()
{
    setDataset(nullptr);
}

int TfrmMultiplasListaCidades::empresaAtual() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

void TfrmMultiplasListaCidades::buildDetail()
{
    auto *form = new QFormLayout(tbsDetalhe);
    auto *cidade = new QHBoxLayout;
    dblckCidade = new QComboBox(tbsDetalhe);
    dblckCidade->setObjectName(QStringLiteral("dblckCidade"));
    dblckCidade->setMinimumWidth(300);
    edtUF = new QLineEdit(tbsDetalhe);
    edtUF->setObjectName(QStringLiteral("edtUF"));
    edtUF->setReadOnly(true);
    edtUF->setMaximumWidth(50);
    cidade->addWidget(dblckCidade);
    cidade->addWidget(new QLabel(QStringLiteral("UF"), tbsDetalhe));
    cidade->addWidget(edtUF);
    cidade->addStretch(1);
    form->addRow(QStringLiteral("Cidade"), cidade);
    connect(dblckCidade, &QComboBox::activated, this,
            [this] { guarded([this] { dblckCidadeClick(); }); });

    auto *lista = new QHBoxLayout;
    dblckCodLista = new QComboBox(tbsDetalhe);
    dblckCodLista->setObjectName(QStringLiteral("dblckCodLista"));
    dblckCodLista->setMinimumWidth(110);
    dblckDescLista = new QComboBox(tbsDetalhe);
    dblckDescLista->setObjectName(QStringLiteral("dblckDescLista"));
    dblckDescLista->setMinimumWidth(300);
    lista->addWidget(dblckCodLista);
    lista->addWidget(dblckDescLista);
    lista->addStretch(1);
    form->addRow(S("Lista de Preços"), lista);
    // The two choices are one field: either one moves the other.
    connect(dblckCodLista, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!sincronizando_)
            escolheLista(index < 0 ? QString() : dblckCodLista->itemData(index).toString());
    });
    connect(dblckDescLista, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!sincronizando_)
            escolheLista(index < 0 ? QString() : dblckDescLista->itemData(index).toString());
    });
}

void TfrmMultiplasListaCidades::reabreLookups()
{
    sincronizando_ = true;
    dblckCidade->clear();
    QSqlQuery q = venda_->Connection().exec(
        QStringLiteral("SELECT COD_CID, DESCRICAO, UF FROM TCIDADES WHERE COD_EMP = ?"
                       " ORDER BY DESCRICAO") +
            db::textCollationClause(venda_->Connection().engine()),
        {empresaAtual()});
    while (q.next()) {
        dblckCidade->addItem(q.value(1).toString(), q.value(0).toInt());
        dblckCidade->setItemData(dblckCidade->count() - 1, q.value(2).toString().trimmed(),
                                 Qt::UserRole + 1);
    }
    dblckCidade->setCurrentIndex(-1);
    edtUF->clear();

    venda_->AbreListasPreco();
    db::Dataset &listas = venda_->adoqryLckListaPreco;
    dblckCodLista->clear();
    dblckDescLista->clear();
    for (listas.First(); !listas.Eof(); listas.Next()) {
        const QString codigo =
            listas.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed();
        dblckCodLista->addItem(codigo, codigo);
        dblckDescLista->addItem(listas.FieldByName(QStringLiteral("DESCRICAO")).AsString(), codigo);
    }
    dblckCodLista->setCurrentIndex(-1);
    dblckDescLista->setCurrentIndex(-1);
    sincronizando_ = false;
}

void TfrmMultiplasListaCidades::escolheLista(const QString &codigo)
{
    sincronizando_ = true;
    dblckCodLista->setCurrentIndex(codigo.isEmpty() ? -1 : dblckCodLista->findData(codigo));
    dblckDescLista->setCurrentIndex(codigo.isEmpty() ? -1 : dblckDescLista->findData(codigo));
    sincronizando_ = false;
}

void TfrmMultiplasListaCidades::escolheCidade(int codigo)
{
    dblckCidade->setCurrentIndex(dblckCidade->findData(codigo));
    dblckCidadeClick();
}

void TfrmMultiplasListaCidades::dblckCidadeClick()
{
    const int index = dblckCidade->currentIndex();
    edtUF->setText(index < 0 ? QString()
                             : dblckCidade->itemData(index, Qt::UserRole + 1).toString().trimmed());
}

void TfrmMultiplasListaCidades::FormShow()
{
    ui::TfrmTempManut::FormShow();
    actAlterar->setVisible(false);
    actAlterar->setEnabled(false);
    Pesquisar();
    reabreLookups();
}

void TfrmMultiplasListaCidades::Pesquisar()
{
    PesquisaListasCidade(
        links_, empresaAtual(),
        rdbOpc2->isChecked() ? CampoListasCidade::Lista : CampoListasCidade::Cidade,
        edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(), ckbTodosRegistros->isChecked());
}

void TfrmMultiplasListaCidades::actNovoExecute()
{
    if (!links_.Active())
        Pesquisar();
    ui::TfrmTempManut::actNovoExecute();
    if (links_.State() != db::DatasetState::Insert)
        return;
    reabreLookups();
    links_.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresaAtual());
    dblckCidade->setFocus();
}

void TfrmMultiplasListaCidades::actSalvarExecute()
{
    if (links_.State() != db::DatasetState::Insert)
        return;
    const int cidade = dblckCidade->currentIndex() < 0 ? 0 : dblckCidade->currentData().toInt();
    const QString codigo =
        dblckCodLista->currentIndex() < 0 ? QString() : dblckCodLista->currentData().toString();
    if (cidade == 0) {
        MensagemSistema(S("Informe a cidade!"), QStringLiteral("I"));
        dblckCidade->setFocus();
        return;
    }
    if (codigo.isEmpty()) {
        MensagemSistema(S("Informe a lista de preços!"), QStringLiteral("I"));
        dblckCodLista->setFocus();
        return;
    }
    if (dblckCidade->currentText().isEmpty() || dblckDescLista->currentText().isEmpty())
        return;

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::Database &db = venda_->Connection();
    app::exigeDireito(db, empresaAtual(), user.userCode, sistema(), menu(), item(),
                      app::Direito::Incluir);
    const QString recusa = GravaListaCidade(
        db, empresaAtual(),
        {cidade, codigo, dblckCidade->currentText(), dblckDescLista->currentText()});
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        return;
    }
    // The template's appended row was only the form's: the reopened list shows what was written.
    links_.Cancel();
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Gravado"));
    Pesquisar();
    if (edtTxtPesquisa->isEnabled() && edtTxtPesquisa->isVisible())
        edtTxtPesquisa->setFocus();
}

} // namespace tarvo::pricing
