#include "stock/ui/painel_totais_movimento.h"

#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::stock {

using namespace Qt::StringLiterals;

namespace {

struct CampoTotal {
    const char *coluna;
    const char *rotulo;
};

// In the panel's order, two to a row.
const CampoTotal kCampos[] = {
    {"BC_ICMS", "BC. ICMS"},           {"VR_ICMS", "Vlr.ICMS"},
    {"ST_BASE_ICMS", "BC. ICMS Sub"},  {"ST_VR_ICMS", "Vlr.ICMS Sub"},
    {"ST_ICMS_ANTECIP", "ICMS Antecip."}, {"VLR_TOT_PRODUTOS", "Vlr.Tot.Prod."},
    {"VR_FRETE", "Vlr.Frete"},         {"VR_SEGURO", "Vlr.Seguro"},
    {"VR_DESP_ACESSORIAS", "Desp.Acess."}, {"VR_DESCONTO", "Vlr.Desconto"},
    {"VLR_TOT_IPI", "Vlr.IPI"},        {"VR_PRODUTOS", "Vlr.Tot.NF."},
    {"VLR_TOT_FCP_ST", "Vlr.FCP ST"},  {"VLR_TOT_FCP", "Vlr.FCP"},
};

const QStringList kDespesas{u"VR_FRETE"_s, u"VR_SEGURO"_s, u"VR_DESP_ACESSORIAS"_s};
// What a "Movimento Interno" shows.
const QStringList kInterno{u"VLR_TOT_PRODUTOS"_s, u"VR_DESCONTO"_s, u"VLR_TOT_FCP_ST"_s,
                           u"VLR_TOT_FCP"_s};
const QStringList kComplementar{u"BC_ICMS"_s, u"VR_ICMS"_s, u"ST_BASE_ICMS"_s, u"ST_VR_ICMS"_s,
                                u"VR_PRODUTOS"_s};

} // namespace

TPainelTotaisMovimento::TPainelTotaisMovimento(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"pnlTotais"_s);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    lblTitulo = new QLabel(u"Cálculo do Imposto"_s, this);
    lblTitulo->setObjectName(u"lblTituloTotais"_s);
    lblTitulo->setMinimumWidth(lblTitulo->fontMetrics().horizontalAdvance(u"Cálculo dos Totais"_s));
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFecharTotais"_s);
    auto *grade = new QGridLayout(this);
    grade->addWidget(lblTitulo, 0, 0, 1, 4);
    int i = 0;
    for (const CampoTotal &c : kCampos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        auto *rotulo = new QLabel(QString::fromUtf8(c.rotulo), this);
        rotulo->setObjectName(u"lbl"_s + coluna);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(u"dbe"_s + coluna);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setReadOnly(!kDespesas.contains(coluna));
        rotulo->setBuddy(edit);
        rotulos_.insert(coluna, rotulo);
        campos_.insert(coluna, edit);
        grade->addWidget(rotulo, 1 + i / 2, (i % 2) * 2);
        grade->addWidget(edit, 1 + i / 2, (i % 2) * 2 + 1);
        if (kDespesas.contains(coluna))
            connect(edit, &QLineEdit::editingFinished, this, [this, coluna, edit] {
                if (!edit->isReadOnly())
                    Q_EMIT despesaAlterada(coluna);
            });
        ++i;
    }
    grade->addWidget(btnFechar, 2 + (i - 1) / 2, 3, Qt::AlignRight);
    connect(btnFechar, &QPushButton::clicked, this, &TPainelTotaisMovimento::btnFecharClick);
    hide();
}

TPainelTotaisMovimento::~TPainelTotaisMovimento()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TPainelTotaisMovimento::liga(ui::DatasetEditorBinder &cabecalho)
{
    binder_ = &cabecalho;
    for (const CampoTotal &c : kCampos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        cabecalho.bindNumber(campos_.value(coluna), coluna, 2);
        cabecalho.setLocked(coluna, !kDespesas.contains(coluna));
    }
    cabecalho.updateEditable();
}

void TPainelTotaisMovimento::abre(bool notaFiscal)
{
    lblTitulo->setText(notaFiscal ? u"Cálculo do Imposto"_s : u"Cálculo dos Totais"_s);
    rotulos_.value(u"VR_PRODUTOS"_s)->setText(notaFiscal ? u"Vlr.Tot.NF."_s : u"Vlr.Tot.PD."_s);
    ExibeCamposTotais(notaFiscal);
    show();
    raise();
}

void TPainelTotaisMovimento::ExibeCamposTotais(bool exibe)
{
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) {
        const bool visivel = exibe || kInterno.contains(it.key());
        it.value()->setVisible(visivel);
        rotulos_.value(it.key())->setVisible(visivel);
    }
}

void TPainelTotaisMovimento::liberaComplementar(bool libera)
{
    for (const QString &coluna : kComplementar) {
        if (binder_)
            binder_->setLocked(coluna, !libera);
        else
            campos_.value(coluna)->setReadOnly(!libera);
    }
    if (binder_)
        binder_->updateEditable();
}

void TPainelTotaisMovimento::btnFecharClick()
{
    hide();
    Q_EMIT fechado();
}

} // namespace tarvo::stock
