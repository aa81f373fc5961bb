#include "nfe/ui/frm_mdfe_janelas.h"

#include "framework/ui/form_registry.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/frm_cancelamento_mdfe.h"
#include "nfe/ui/frm_encerramento_mdfe.h"
#include "nfe/ui/frm_registro_mdfe.h"
#include "nfe/ui/nfe_windows.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::nfe {

TfrmMDFeReservada::TfrmMDFeReservada(const QString &className, const QString &caption,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(className);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Rotina ainda não disponível"), this);
    label->setObjectName(QStringLiteral("lblMensagem"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(400, 150);
}

namespace {

// A window of the class on the program's NF-e module and status, for a user who holds the
// routine when one is named; none otherwise.
template <typename Form>
void registraJanelaMDFe(const char *name, std::function<AmbienteNFe()> ambiente,
                        const QString &rotina = QString())
{
    registerFormClass(QString::fromLatin1(name), [ambiente, rotina]() -> QWidget * {
        const AmbienteNFe a = ambiente ? ambiente() : AmbienteNFe();
        if (!a.dm || !a.status)
            return nullptr;
        if (!rotina.isEmpty() && !UsuarioPodeRotinaMDFe(a.dm->adoconn(), rotina))
            return nullptr;
        return new Form(*a.dm, *a.status);
    });
}

} // namespace

void registerMdfeWindows(std::function<AmbienteNFe()> ambiente)
{
    registraJanelaMDFe<TfrmRegistroMDFe>("TfrmRegistroMDFe", ambiente);
    registraJanelaMDFe<TfrmEncerramentoMDFe>("TfrmEncerramentoMDFe", ambiente,
                                             TfrmEncerramentoMDFe::Rotina());
    registraJanelaMDFe<TfrmCancelamentoMDFe>("TfrmCancelamentoMDFe", ambiente,
                                             TfrmCancelamentoMDFe::Rotina());
    const struct {
        const char *classe;
        const char *caption;
    } reservadas[] = {{"TfrmImpressaoDAMDFe", ":: Impressão de DAMDFe ::"}};
    for (const auto &r : reservadas) {
        const QString classe = QString::fromLatin1(r.classe);
        const QString caption = QString::fromUtf8(r.caption);
        registerFormClass(classe, [classe, caption]() -> QWidget * {
            return new TfrmMDFeReservada(classe, caption);
        });
    }
}

} // namespace tarvo::nfe
