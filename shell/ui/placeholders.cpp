#include "shell/ui/placeholders.h"

#include "framework/ui/form_registry.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvo::shell {

TfrmRotinaIndisponivel::TfrmRotinaIndisponivel(const QString &className, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(className);
    setWindowTitle(Message());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(Message(), this);
    label->setObjectName(QStringLiteral("lblMensagem"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(400, 150);
}

QString TfrmRotinaIndisponivel::Message()
{
    return QStringLiteral("Rotina ainda não disponível");
}

void registerPlaceholderWindows(const QStringList &classNames)
{
    for (const QString &name : classNames) {
        if (!isFormClassRegistered(name))
            registerFormClass(name, [name] { return new TfrmRotinaIndisponivel(name); });
    }
}

TPlaceholderDataModule::TPlaceholderDataModule(const QString &className, QObject *parent)
    : QObject(parent)
{
    setObjectName(className);
}

QStringList areaDataModuleClasses()
{
    static const char16_t *const names[] = {u"Tdm_est",
                                            u"Tdm_est2",
                                            u"Tdm_crp",
                                            u"Tdm_nf",
                                            u"Tdm_compras",
                                            u"Tdm_compras2",
                                            u"TdtmGerArqTexto",
                                            u"TdmUSInventario",
                                            u"Tdm_venda",
                                            u"TdmItinerario",
                                            u"TdmRomaCob",
                                            u"Tdm_VendasGerMetas",
                                            u"Tdm_apoio",
                                            u"TdmERPPDA",
                                            u"TdmCaixaeBancos",
                                            u"Tdm_Integracoes",
                                            u"Tdm_PCP",
                                            u"TdmProntaEntrega",
                                            u"TdmNFe",
                                            u"TUdm_CancelamentoNFe",
                                            u"Tdm_RH",
                                            u"TdmNovidades",
                                            u"TdmPda",
                                            u"TdmServAuto",
                                            u"TdmMonitorCaptura",
                                            u"TdmMonitorDistrib",
                                            u"Tdm_integradores"};
    QStringList out;
    for (const char16_t *name : names)
        out << QString::fromUtf16(name);
    return out;
}

std::vector<std::unique_ptr<TPlaceholderDataModule>> createDataModules(const QStringList &classes)
{
    std::vector<std::unique_ptr<TPlaceholderDataModule>> out;
    for (const QString &name : classes)
        out.push_back(std::make_unique<TPlaceholderDataModule>(name));
    return out;
}

} // namespace tarvo::shell
