#include "logistics/ui/frm_veiculo.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "logistics/regras/cadastros_logistica.h"
#include "logistics/ui/listas_logistica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

ItensLista itens(std::initializer_list<std::pair<const char16_t *, const char16_t *>> l)
{
    ItensLista r;
    for (const auto &[valor, textoItem] : l)
        r.append({QString::fromUtf16(valor), QString::fromUtf16(textoItem)});
    return r;
}

const char *const camposProprietario[] = {"NOME_PROPRIETARIO",  "DOC_PROPRIETARIO",
                                          "IE_PROPRIETARIO",    "RNTRC_PROPRIETARIO",
                                          "UF_PROPRIETARIO",    "TIPO_PROPRIETARIO"};

} // namespace

Tfrm_veiculo::Tfrm_veiculo(QWidget *parent)
    : Tfrm_veiculo(db::TRyApplicationContext::ADOConnection(), parent)
{
}

Tfrm_veiculo::Tfrm_veiculo(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frm_veiculo"_s, u":: Veículos ::"_s, u"LG_VEICULO"_s,
                            u"Logística"_s, CadastroVeiculo().menu, CadastroVeiculo().item)
{
    setConsulta(u"SELECT * FROM LG_VEICULO"_s, u"COD_EMP"_s, u"MODELO"_s);
    setOpcoes({{u"Código"_s, u"COD_VEI"_s, true, u"COD_VEI"_s},
               {u"Modelo"_s, u"MODELO"_s, false, u"MODELO"_s}});
    rdbOpc2->setChecked(true);
    setGridColumns({{u"COD_VEI"_s, u"Código"_s},
                    {u"MODELO"_s, u"Modelo"_s},
                    {u"PLACA"_s, u"Placa"_s},
                    {u"CAPAC_KG"_s, u"Capacidade KG (Peso Bruto)"_s},
                    {u"CAPAC_CUBADO"_s, u"Capacidade KG (Peso Cubado)"_s}});
    const int emp = empresa();
    addDisplay("dbedtCodigo", "COD_VEI", u"Código"_s);
    addText("dbedtModelo", "MODELO", u"Modelo"_s, 40, true);
    addText("dbedtPlaca", "PLACA", u"Placa"_s, 8, true);
    addText("dbedtRenavam", "RENAVAM", u"RENAVAM"_s, 11, true);
    addNumber("dbedtCapacKG", "CAPAC_KG", u"Capacidade KG (Peso Bruto)"_s, 3);
    addNumber("dbedtCapacCubado", "CAPAC_CUBADO", u"Capacidade KG (Peso Cubado)"_s, 3);
    addNumber("dbedtCapacM3", "CAPAC_M3", u"Capacidade m³"_s, 0);
    addNumber("dbedtTara", "TARA", u"Tara KG"_s, 0)->setMaxLength(6);
    addCombo("dblcbMotorista", "COD_MOTPDR", u"Motorista"_s, ListaMotoristas(db, emp));
    addCombo("cbxTipoRodado", "TIPO_RODADO", u"Tipo de Rodado"_s,
             itens({{u"01", u"01 - Truck"}, {u"02", u"02 - Toco"},
                    {u"03", u"03 - Cavalo Mecânico"}, {u"04", u"04 - VAN"},
                    {u"05", u"05 - Utilitário"}, {u"06", u"06 - Outros"}}));
    addCombo("cbxTipoCarroceria", "TIPO_CARROCERIA", u"Tipo de Carroceria"_s,
             itens({{u"00", u"00 - Não Aplicável"}, {u"01", u"01 - Aberta"},
                    {u"02", u"02 - Fechada/Baú"}, {u"03", u"03 - Granelera"},
                    {u"04", u"04 - Porta Container"}, {u"05", u"05 - Sider"}}));
    addCombo("cbxCategoria", "VEICULO_CATEGORIA_COMBINACAO",
             u"Categoria de combinação veicular"_s,
             itens({{u"02", u"Veículo Comercial 2 eixos"}, {u"04", u"Veículo Comercial 3 eixos"},
                    {u"06", u"Veículo Comercial 4 eixos"}, {u"07", u"Veículo Comercial 5 eixos"},
                    {u"08", u"Veículo Comercial 6 eixos"}, {u"10", u"Veículo Comercial 7 eixos"},
                    {u"11", u"Veículo Comercial 8 eixos"}, {u"12", u"Veículo Comercial 9 eixos"},
                    {u"13", u"Veículo Comercial 10 eixos"},
                    {u"14", u"Veículo Comercial Acima de 10 eixos"}}));
    const ItensLista estados = ListaEstados(db);
    addCombo("cbxUFLicenciamento", "UF_LICENCIAMENTO", u"UF Licenciamento"_s, estados);
    addCheck("dbckbAverbacao", "AVERBACAO", u"Permite Averbação de Carga"_s);
    addSection(u"Registro Nacional de Transportadores Rodoviários de Carga"_s);
    digitos_.append(addText("dbedtRNTRC", "RNTRC", u"RNTRC"_s, 8));
    addSection(u"Cód. Identificador da Operação de Transporte"_s);
    digitos_.append(addText("dbedtCIOT", "CIOT", u"CIOT"_s, 12));
    digitos_.append(addText("dbedtCNPJCPFCIOT", "CNPJCPF_CIOT", u"CNPJ/CPF CIOT"_s, 14));

    // The MDF-e data of a vehicle that does not belong to the branch issuing the MDF-e.
    addSection(u"Proprietário"_s);
    addCheck("dbckbTerceiros", "VEICULO_TERCEIROS", u"Veículo pertencente a terceiros"_s);
    addText("dbedtNomeProp", "NOME_PROPRIETARIO", u"Razão Social"_s, 60, true);
    digitos_.append(addText("dbedtDocProp", "DOC_PROPRIETARIO", u"CNPJ/CPF"_s, 14));
    digitos_.append(addText("dbedtIEProp", "IE_PROPRIETARIO", u"Inscrição Estadual"_s, 14));
    digitos_.append(addText("dbedtRNTRCProp", "RNTRC_PROPRIETARIO", u"RNTRC"_s, 8));
    addCombo("cbxUFProp", "UF_PROPRIETARIO", u"UF"_s, estados);
    addCombo("cbxTipoProp", "TIPO_PROPRIETARIO", u"Tipo de Proprietário"_s,
             {{0, u"0 - TAC Agregado"_s}, {1, u"1 - TAC Independente"_s}, {2, u"2 - Outros"_s}});
    addSection(u"Vale Pedágio"_s);
    digitos_.append(
        addText("dbedtCNPJForn", "CNPJ_FORN_VALEPEDAGIO", u"CNPJ Fornecedor"_s, 14));
    digitos_.append(
        addText("dbedtCNPJPagador", "CNPJ_PAGADOR_VALEPEDAGIO", u"CNPJ/CPF Pagador"_s, 14));
    for (QWidget *w : digitos_)
        w->installEventFilter(this);
    if (auto *terceiros = qobject_cast<QCheckBox *>(editor(u"VEICULO_TERCEIROS"_s)))
        connect(terceiros, &QCheckBox::clicked, this, [this] { registroMudou(); });
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(false); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { ckbPorSemelhanca->setChecked(true); });
    ckbPorSemelhanca->setChecked(true);
}

bool Tfrm_veiculo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && digitos_.contains(qobject_cast<QWidget *>(watched))) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
            return true;
    }
    return TfrmRegistroComercial::eventFilter(watched, event);
}

bool Tfrm_veiculo::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        if (auto *motorista = qobject_cast<QComboBox *>(editor(u"COD_MOTPDR"_s)))
            fillCombo(motorista, ListaMotoristas(conexao(), empresa()));
    return TfrmRegistroComercial::event(event);
}

void Tfrm_veiculo::registroMudou()
{
    // The owner's fields follow the box.
    const auto *terceiros = qobject_cast<QCheckBox *>(editor(u"VEICULO_TERCEIROS"_s));
    const bool habilita = editando() && terceiros && terceiros->isChecked();
    for (const char *campo : camposProprietario)
        if (QWidget *w = editor(QLatin1String(campo)))
            w->setEnabled(habilita);
}

void Tfrm_veiculo::novoRegistro()
{
    registros().FieldByName(u"AVERBACAO"_s).SetValue(u"S"_s);
    registros().FieldByName(u"VEICULO_TERCEIROS"_s).SetValue(u"N"_s);
    registros().FieldByName(u"VEICULO_CATEGORIA_COMBINACAO"_s).SetValue(u"02"_s);
    if (QWidget *w = editor(u"MODELO"_s))
        w->setFocus();
}

commercial::Recusa Tfrm_veiculo::verificaGravacao()
{
    const commercial::Recusa r = VerificaVeiculo(registros());
    binder().load();
    return r;
}

void Tfrm_veiculo::antesDeGravar(bool inserindo)
{
    AntesDeGravarCadastro(conexao(), CadastroVeiculo(), registros(), inserindo);
}

commercial::Recusa Tfrm_veiculo::verificaExclusao()
{
    return VerificaExclusaoVeiculo(conexao(), empresa(),
                                   registros().FieldByName(u"COD_VEI"_s).AsInteger());
}

void Tfrm_veiculo::aoExcluir()
{
    AntesDeExcluirCadastro(conexao(), CadastroVeiculo());
}

} // namespace tarvo::logistics
