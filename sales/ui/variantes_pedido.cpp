#include "sales/ui/variantes_pedido.h"

#include "sales/ui/frm_pedido10.h"
#include "sales/ui/frm_pedido11.h"
#include "sales/ui/frm_pedido6.h"
#include "sales/ui/frm_pedido9.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "sales/tdm_venda.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QList<QPointer<TF_pedido>> &abertas()
{
    static QList<QPointer<TF_pedido>> list;
    return list;
}

} // namespace

Tfrm_pedido2::Tfrm_pedido2(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : TF_pedido(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido2"_s);
    dblcboxCpg = new QComboBox(this);
    dblcboxCpg->setObjectName(u"dblcboxCpg"_s);
    dbeIcms = new QLineEdit(this);
    dbeIcms->setObjectName(u"dbeIcms"_s);
    dbedtDespPD = new QLineEdit(this);
    dbedtDespPD->setObjectName(u"dbedtDespPD"_s);
    lblDespPD = new QLabel(u"Vr.Frete"_s, this);
}

void Tfrm_pedido2::FormShow()
{
    TF_pedido::FormShow();
}

void Tfrm_pedido2::FormActivate()
{
    TF_pedido::FormActivate();
}

void Tfrm_pedido2::dbcod_cliExit()
{
    TF_pedido::dbcod_cliExit();
}

void Tfrm_pedido2::DBEdit4Enter()
{
    TF_pedido::DBEdit4Enter();
}

void Tfrm_pedido2::dblcboxCpgEnter() {}

void Tfrm_pedido2::dblcboxCpgClick(int) {}

void Tfrm_pedido2::cbinternoEnter() {}

void Tfrm_pedido2::DBEdit10Exit()
{
    TF_pedido::DBEdit10Exit();
}

void Tfrm_pedido2::dbedtDespPDExit() {}

Tfrm_pedido3::Tfrm_pedido3(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido2(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido3"_s);
}

Tfrm_pedido4::Tfrm_pedido4(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido3(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido4"_s);
}

Tfrm_Pedido7::Tfrm_Pedido7(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido4(dm, lista, parent)
{
    setObjectName(u"Tfrm_Pedido7"_s);
    const auto edit = [this](const char *name, int width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            e->setMaximumWidth(width);
        return e;
    };
    dbeVolume = edit("dbeVolume", 90);
    dbeEspecie = edit("dbeEspecie", 60);
    dbeObsItem = edit("dbeObsItem", 0);
    dbeObsItem->setMaxLength(40);
    const bool descricaoLivre = dm.Connection()
                                    .scalar(u"SELECT DESC_LIVRE_PROD_PEDVENDA FROM VD_PARAMETRO"_s)
                                    .toString()
                                    .trimmed() == u"S"_s;
    lblObsItem = new QLabel(descricaoLivre ? u"Descrição Livre"_s : u"Observação"_s, this);
    lblObsItem->setObjectName(u"lblObsItem"_s);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Vol."_s, this));
    row->addWidget(dbeVolume);
    row->addWidget(new QLabel(u"Esp."_s, this));
    row->addWidget(dbeEspecie);
    row->addSpacing(12);
    row->addWidget(lblObsItem);
    row->addWidget(dbeObsItem, 1);
    // Below the product area, where the clerk keys the item's line.
    static_cast<QVBoxLayout *>(layout())->insertLayout(2, row);
    auto *cabecalho = new ui::DatasetEditorBinder(dm.tbPedido, this);
    cabecalho->bindText(dbeVolume, u"VOLUME"_s, true);
    cabecalho->bindText(dbeEspecie, u"ESPECIE"_s, true);
    cabecalho->load();
    cabecalho->updateEditable();
    auto *item = new ui::DatasetEditorBinder(dm.tbPed_item, this);
    item->bindText(dbeObsItem, u"OBS"_s, true);
    item->load();
    item->updateEditable();
    move(0, 10);
}

Tfrm_pedido5::Tfrm_pedido5(Tdm_venda &dm, ListaPedidos &lista, QWidget *parent)
    : Tfrm_pedido2(dm, lista, parent)
{
    setObjectName(u"Tfrm_pedido5"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    db::Dataset &pedido = dm.tbPedido;
    const db::DatasetState s = pedido.State();
    if (Criado() && (s == db::DatasetState::Edit || s == db::DatasetState::Insert))
        pedido.FieldByName(u"FUNC_SEP"_s).SetValue(db::currentNickname());
}

std::unique_ptr<TF_pedido> CriaJanelaPedido(const QString &classe, Tdm_venda &dm,
                                            ListaPedidos &lista, QWidget *parent)
{
    using Make = std::unique_ptr<TF_pedido> (*)(Tdm_venda &, ListaPedidos &, QWidget *);
    struct Variante {
        const char *classe;
        Make make;
    };
#define TARVO_VARIANTE(C)                                                                          \
    {                                                                                              \
#C, [](Tdm_venda & d, ListaPedidos & l, QWidget * p) -> std::unique_ptr < TF_pedido>       \
        { return std::make_unique<C>(d, l, p); }                                                   \
    }
    static const Variante variantes[] = {
        TARVO_VARIANTE(TF_pedido),     TARVO_VARIANTE(Tfrm_pedido2), TARVO_VARIANTE(Tfrm_pedido3),
        TARVO_VARIANTE(Tfrm_pedido4),  TARVO_VARIANTE(Tfrm_pedido5), TARVO_VARIANTE(Tfrm_pedido6),
        TARVO_VARIANTE(Tfrm_Pedido7),  TARVO_VARIANTE(Tfrm_pedido9), TARVO_VARIANTE(Tfrm_pedido10),
        TARVO_VARIANTE(Tfrm_Pedido11),
    };
#undef TARVO_VARIANTE
    for (const Variante &v : variantes)
        if (classe == QLatin1String(v.classe))
            return v.make(dm, lista, parent);
    return nullptr;
}

void RegistraJanelaPedido(TF_pedido *janela)
{
    abertas().removeAll(nullptr);
    if (!abertas().contains(janela))
        abertas().append(janela);
}

void RemoveJanelaPedido(TF_pedido *janela)
{
    abertas().removeAll(janela);
    abertas().removeAll(nullptr);
}

TF_pedido *JanelaPedidoAberta(const QString &classe)
{
    const QByteArray nome = "tarvo::sales::" + classe.toLatin1();
    for (const QPointer<TF_pedido> &w : abertas())
        if (w && w->inherits(nome.constData()))
            return w;
    return nullptr;
}

} // namespace tarvo::sales
