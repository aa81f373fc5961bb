#include "purchasing/ui/frm_cons_cotacao.h"

#include "framework/core/dates.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TfrmConsCotacao::TfrmConsCotacao(db::Dataset &lista, const FiltroCotacoesEscolhidas &filtro,
                                 QWidget *parent)
    : TfrmTempNewForm(parent), lista_(lista), filtro_(filtro)
{
    setObjectName(S("frmConsCotacao"));
    setWindowTitle(S(":: Consulta de Cotações ::"));
    auto *pagina = new QVBoxLayout(body());
    auto *filtros = new QGridLayout;
    rdbCodigo = new QRadioButton(S("Cód. Cotação"), body());
    rdbCodigo->setObjectName(S("rdbCodigo"));
    rdbPeriodo = new QRadioButton(S("Período"), body());
    rdbPeriodo->setObjectName(S("rdbPeriodo"));
    // Branch and priority exist, hidden and disabled, as in the batch lookup.
    rdbFilial = new QRadioButton(S("Filial"), body());
    rdbPrioridade = new QRadioButton(S("Prioridade"), body());
    cbbFilial = new QComboBox(body());
    cbbPrioridade = new QComboBox(body());
    for (QWidget *w :
         std::initializer_list<QWidget *>{rdbFilial, rdbPrioridade, cbbFilial, cbbPrioridade}) {
        w->setVisible(false);
        w->setEnabled(false);
    }
    ckbPorSemelhanca = new QCheckBox(S("Por Semelhança"), body());
    ckbPorSemelhanca->setObjectName(S("ckbPorSemelhanca"));
    ckbPorSemelhanca->setChecked(true);
    edtPesquisa = new QLineEdit(body());
    edtPesquisa->setObjectName(S("edtPesquisa"));
    mskDtIni = criaEditData(body(), S("mskDtIni"));
    mskDtFim = criaEditData(body(), S("mskDtFim"));
    for (QLineEdit *e : {mskDtIni, mskDtFim}) {
        e->setInputMask(S("99/99/00;_"));
        e->setMinimumWidth(80);
    }
    btnPesquisar = new QPushButton(S("Pesquisar"), body());
    btnPesquisar->setObjectName(S("btnPesquisar"));
    filtros->addWidget(rdbCodigo, 0, 0);
    filtros->addWidget(rdbPeriodo, 0, 1);
    filtros->addWidget(ckbPorSemelhanca, 0, 2);
    filtros->addWidget(edtPesquisa, 1, 0, 1, 3);
    lblDtIni = new QLabel(S("Data Inicial"), body());
    lblDtFim = new QLabel(S("Data Final"), body());
    filtros->addWidget(lblDtIni, 2, 0);
    filtros->addWidget(lblDtFim, 2, 1);
    filtros->addWidget(mskDtIni, 3, 0);
    filtros->addWidget(mskDtFim, 3, 1);
    filtros->addWidget(btnPesquisar, 3, 2);
    pagina->addLayout(filtros);

    dbgCotacoes = new QTableView(body());
    dbgCotacoes->setObjectName(S("dbgCotacoes"));
    auto *modelo = new db::DatasetModel(&lista_, dbgCotacoes);
    modelo->setReadOnly(true); // every column of the quotation under its name
    dbgCotacoes->setModel(modelo);
    dbgCotacoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(dbgCotacoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid() && lista_.Active())
                    lista_.SetRecNo(atual.row() + 1);
            });
    pagina->addWidget(dbgCotacoes, 2);
    // The expanded items stay empty here.
    dbgItens = new QTableView(body());
    dbgItens->setObjectName(S("dbgItens"));
    dbgItens->setModel(new db::DatasetModel(&itens_, dbgItens));
    pagina->addWidget(dbgItens, 1);

    connect(rdbCodigo, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            MostraFiltro(false);
    });
    connect(rdbPeriodo, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            MostraFiltro(true);
    });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    for (QWidget *w :
         std::initializer_list<QWidget *>{edtPesquisa, dbgCotacoes, mskDtIni, mskDtFim})
        w->installEventFilter(this);
    rdbCodigo->setChecked(true);
    MostraFiltro(false);
}

TfrmConsCotacao::~TfrmConsCotacao() = default;

void TfrmConsCotacao::ShowModal()
{
    QPointer<TfrmConsCotacao> janela(this);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
    show();
    QEventLoop laco;
    while (janela && isVisible())
        laco.processEvents(QEventLoop::WaitForMoreEvents);
}

void TfrmConsCotacao::MostraFiltro(bool periodo)
{
    edtPesquisa->setVisible(!periodo);
    ckbPorSemelhanca->setVisible(!periodo);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblDtIni, lblDtFim, mskDtIni, mskDtFim, btnPesquisar})
        w->setVisible(periodo);
}

void TfrmConsCotacao::actPesquisarExecute()
{
    FiltroCotacoesEscolhidas f = filtro_;
    f.porPeriodo = rdbPeriodo->isChecked();
    if (f.porPeriodo) {
        if (!ValidaPeriodo(mskDtIni, mskDtFim, S("S")))
            return;
        f.inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
        f.fim = lerDataBR(mskDtFim->text()).value_or(QDate());
    } else {
        f.texto = edtPesquisa->text();
        f.semelhanca = ckbPorSemelhanca->isChecked();
    }
    QVariantList valores;
    lista_.Close();
    lista_.setSql(SqlCotacoesEscolhidas(f, valores));
    lista_.setParams(valores);
    lista_.Open();
}

bool TfrmConsCotacao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            close();
            return true;
        }
    } else if (watched == edtPesquisa && event->type() == QEvent::KeyRelease &&
               !edtPesquisa->text().trimmed().isEmpty()) {
        ui::guarded([this] { actPesquisarExecute(); });
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

} // namespace tarvo::purchasing
