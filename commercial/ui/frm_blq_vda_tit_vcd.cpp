#include "commercial/ui/frm_blq_vda_tit_vcd.h"

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_temp_actions.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The grid shows the instalment columns under the window's titles, money with 2 decimals.
void colunas(db::Dataset &d)
{
    if (!d.Active())
        return;
    static const QList<std::pair<const char *, const char *>> titulos{{"TITULO", "Número"},
                                                                      {"TIPO", "Tipo"},
                                                                      {"DATA", "Data"},
                                                                      {"DT_VECTO", "Vencto"},
                                                                      {"VR_PAR", "Valor"}};
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    for (const auto &[campo, titulo] : titulos)
        if (db::Field *f = d.FindField(text(campo))) {
            f->SetVisible(true);
            f->SetDisplayLabel(text(titulo));
        }
    if (db::Field *f = d.FindField(text("VR_PAR")))
        f->SetDisplayFormat(text("#,0.00;-#,0.00"));
}

} // namespace

TfrmBlqVdaTitVcd::TfrmBlqVdaTitVcd(db::Dataset &titVcd, db::Dataset &titAbe, QWidget *parent)
    : QDialog(parent), vcd_(titVcd), abe_(titAbe)
{
    setObjectName(text("TfrmBlqVdaTitVcd"));
    setWindowTitle(Caption());
    resize(720, 520);
    actFechar = criaAcaoTemplate(this, text("actFechar"), text("Fechar"), {},
                                 QKeySequence(Qt::CTRL | Qt::Key_F));
    actAjuda =
        criaAcaoTemplate(this, text("actAjuda"), text("Ajuda"), {}, QKeySequence(Qt::Key_F1));
    connect(actFechar, &QAction::triggered, this, [this] { actFecharExecute(); });
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });

    auto *layout = new QVBoxLayout(this);
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(text("lblMensagem"));
    lblMensagem->setStyleSheet(text("color: red; font-weight: bold;"));
    lblMensagem->setWordWrap(true);
    layout->addWidget(lblMensagem);
    const auto grupo = [this, layout](const char *titulo, QLabel *&qtd, const char *nomeQtd,
                                      QTableView *&grade, const char *nomeGrade, db::Dataset &d) {
        colunas(d);
        auto *box = new QGroupBox(this);
        auto *l = new QVBoxLayout(box);
        auto *cabecalho = new QHBoxLayout;
        auto *rotulo = new QLabel(text(titulo), box);
        QFont negrito = rotulo->font();
        negrito.setBold(true);
        rotulo->setFont(negrito);
        cabecalho->addWidget(rotulo);
        qtd = new QLabel(box);
        qtd->setObjectName(text(nomeQtd));
        qtd->setFont(negrito);
        cabecalho->addWidget(qtd);
        cabecalho->addStretch(1);
        l->addLayout(cabecalho);
        grade = new QTableView(box);
        grade->setObjectName(text(nomeGrade));
        grade->setModel(new db::DatasetModel(&d, grade));
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->verticalHeader()->hide();
        grade->horizontalHeader()->setStretchLastSection(true);
        l->addWidget(grade);
        layout->addWidget(box, 1);
    };
    grupo(":: Títulos Vencidos :: Qtd.Títulos Vencidos permitidos :", lblQtdTitVcd, "lblQtdTitVcd",
          dbgTitVcd, "dbgTitVcd", vcd_);
    grupo(":: Títulos Abertos :: Qtd.Títulos Abertos permitidos :", lblQtdTitAbe, "lblQtdTitAbe",
          dbgTitAbe, "dbgTitAbe", abe_);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    for (QAction *a : {actAjuda, actFechar}) {
        auto *b = new QPushButton(a->text(), this);
        b->setObjectName(text("btn") + a->objectName().mid(3));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
}

QString TfrmBlqVdaTitVcd::Caption()
{
    return text(":: Bloqueio da Venda ::");
}

void TfrmBlqVdaTitVcd::actFecharExecute()
{
    vcd_.Close();
    abe_.Close();
    accept();
}

} // namespace tarvo::commercial
