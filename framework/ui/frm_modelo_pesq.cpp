#include "framework/ui/frm_modelo_pesq.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/grid_defaults.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo {

TfrmModeloPesq::TfrmModeloPesq(QWidget *parent)
    : QDialog(parent), query_(std::make_unique<db::Dataset>())
{
    setObjectName(QStringLiteral("frmModeloPesq"));
    setWindowTitle(QStringLiteral(":: Pesquisa ::"));
    query_->setName(QStringLiteral("adoqryPesq"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *search = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("Descrição"), this);
    label->setObjectName(QStringLiteral("lblDescricao"));
    edtPesq = new QLineEdit(this);
    edtPesq->setObjectName(QStringLiteral("edtPesq"));
    // Upper case as it is typed.
    connect(edtPesq, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edtPesq->cursorPosition();
            edtPesq->setText(upper);
            edtPesq->setCursorPosition(cursor);
        }
    });
    search->addWidget(label);
    search->addWidget(edtPesq);
    top->addLayout(search, 1);
    rdgTipoPesq = new QGroupBox(QStringLiteral("Tipo Pesquisa"), this);
    rdgTipoPesq->setObjectName(QStringLiteral("rdgTipoPesq"));
    auto *kinds = new QGridLayout(rdgTipoPesq);
    rdbCodigo = new QRadioButton(QStringLiteral("Código"), rdgTipoPesq);
    rdbCodigo->setObjectName(QStringLiteral("rdbCodigo"));
    rdbDescricao = new QRadioButton(QStringLiteral("Descrição"), rdgTipoPesq);
    rdbDescricao->setObjectName(QStringLiteral("rdbDescricao"));
    rdbDescricao->setChecked(true);
    kinds->addWidget(rdbCodigo, 0, 0);
    kinds->addWidget(rdbDescricao, 0, 1);
    top->addWidget(rdgTipoPesq);
    layout->addLayout(top);

    model_ = new db::DatasetModel(query_.get(), this);
    model_->setObjectName(QStringLiteral("dtsPesq"));
    dbgPesq = new QTableView(this);
    dbgPesq->setObjectName(QStringLiteral("dbgPesq"));
    dbgPesq->setModel(model_);
    dbgPesq->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(dbgPesq);
    layout->addWidget(dbgPesq, 1);

    btnFechar = new QPushButton(QStringLiteral("Fecha&r"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmModeloPesq::btnFecharClick);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    layout->addWidget(stbPrincipal);
}

TfrmModeloPesq::~TfrmModeloPesq()
{
    // The model watches the query: let it go first.
    delete model_;
    model_ = nullptr;
}

int TfrmModeloPesq::tipoPesq() const
{
    return rdbCodigo->isChecked() ? 0 : 1;
}

void TfrmModeloPesq::btnFecharClick()
{
    close();
}

} // namespace tarvo
