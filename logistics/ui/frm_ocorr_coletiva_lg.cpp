#include "logistics/ui/frm_ocorr_coletiva_lg.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/ocorrencias_romaneio.h"
#include "logistics/recebimento_romaneio.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QString TfrmOcorrColetivaLg::Caption()
{
    return u":: Ocorrência Coletiva ::"_s;
}

TfrmOcorrColetivaLg::TfrmOcorrColetivaLg(db::Database &db, int romId,
                                         std::function<void()> aposGravar, QWidget *parent)
    : QDialog(parent), db_(db), romId_(romId), aposGravar_(std::move(aposGravar))
{
    setObjectName(u"frmOcorrColetivaLg"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    dblOcorrencia = new QComboBox(this);
    dblOcorrencia->setObjectName(u"dblOcorrencia"_s);
    dblOcorrencia->addItem(QString(), QVariant());
    for (const OcorrenciaRomaneio &o : OcorrenciasEmpresa(db_, db::currentCompany()))
        dblOcorrencia->addItem(o.descricao, o.codOrm);
    dblOcorrencia->setMinimumContentsLength(30);
    // Ctrl+Delete clears the choice, as the lookups do.
    auto *limpa = new QShortcut(QKeySequence(u"Ctrl+Del"_s), dblOcorrencia);
    limpa->setContext(Qt::WidgetShortcut);
    connect(limpa, &QShortcut::activated, this, [this] { dblOcorrencia->setCurrentIndex(0); });
    btnSalvar = new QPushButton(u"&Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSalvarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *rotulo = new QLabel(u"Escolha a ocorrência para titulos não conferidos"_s, this);
    rotulo->setBuddy(dblOcorrencia);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addWidget(dblOcorrencia);
    layout->addLayout(botoes);
}

TfrmOcorrColetivaLg *TfrmOcorrColetivaLg::Abre(db::Database &db, int company, int romId,
                                               std::function<void()> aposGravar, QWidget *parent)
{
    if (DocumentosSemOcorrencia(db, company, romId) == 0)
        return nullptr;
    auto *w = new TfrmOcorrColetivaLg(db, romId, std::move(aposGravar), parent);
    w->move(100, 100);
    w->show();
    return w;
}

bool TfrmOcorrColetivaLg::btnSalvarClick()
{
    const QVariant codOrm = dblOcorrencia->currentData();
    if (codOrm.isNull()) {
        MensagemSistema(u"Informa a ocorrência"_s, u"I"_s);
        dblOcorrencia->setFocus();
        return false;
    }
    AtribuiOcorrenciaColetiva(db_, db::currentCompany(), romId_, codOrm.toInt());
    if (aposGravar_)
        aposGravar_();
    close();
    return true;
}

} // namespace tarvo::logistics
