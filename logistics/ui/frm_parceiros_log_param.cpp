#include "logistics/ui/frm_parceiros_log_param.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "logistics/regras/parceiros_log_param.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/listas_logistica.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *linha(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TfrmParceirosLogParam::TfrmParceirosLogParam(QWidget *parent)
    : TfrmParceirosLogParam(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmParceirosLogParam::TfrmParceirosLogParam(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, u"frmParceirosLogParam"_s,
                            u":: Parâmetros - Parceiros Logísticos ::"_s, u"LG_PARCEIROS_PARAM"_s,
                            u"Logística"_s, kMenuParceirosLog, kItemParceirosLog)
{
    // The sealed password is not even read into the list.
    setConsulta(u"SELECT COD_INT, COD_EMP, COD_DIV, COD_DIV_STORE, CONT_INT_PRD_STORE,"
                " CONT_INT_PS_STORE, CONT_INT_PE_STORE, COD_AGRUPADOR_ENT, USUARIO_CADASTRO,"
                " DT_HR_CADASTRO, USUARIO_ALT, DT_HR_ALT, INTEGRACAO_VIA, DIR_ENVIO, DIR_CONF,"
                " FTP_ENDERECO, FTP_USUARIO, FTP_ENVIO, FTP_CONF FROM LG_PARCEIROS_PARAM"_s,
                u"COD_EMP"_s, u"COD_INT"_s);
    setOpcoes({{u"Integração"_s, u"COD_INT"_s, true, u"COD_INT"_s}});
    setGridColumns({{u"COD_INT"_s, u"Integração"_s},
                    {u"COD_DIV"_s, u"Filial"_s},
                    {u"COD_DIV_STORE"_s, u"Cód.Integração STORE"_s}});
    // The template's search options are not used here.
    pnlPesquisa->hide();
    addDisplay("dbedtCodigo", "COD_INT", u"Código"_s);
    addCombo("dblkpFilial", "COD_DIV", u"Filial"_s,
             ListaFiliaisDoUsuario(db, empresa(), usuarioCompo()));
    addSection(u"Store WMS"_s);
    addText("dbedtCodDivStore", "COD_DIV_STORE", u"Código Empresa"_s, 60);
    addDisplay("dbedtContPrd", "CONT_INT_PRD_STORE", u"Contador Integração - Produtos"_s);
    addDisplay("dbedtContPs", "CONT_INT_PS_STORE", u"Contador Integração - Previsão Saídas"_s);
    addDisplay("dbedtContPe", "CONT_INT_PE_STORE", u"Contador Integração - Previsão Entradas"_s);
    addDisplay("dbedtAgrupador", "COD_AGRUPADOR_ENT", u"Agrupador - Entradas"_s);
    addSection(u"Cadastro"_s);
    addDisplay("dbedtUsuarioCad", "USUARIO_CADASTRO", u"Usuário"_s);
    addDisplay("dbedtDtHrCad", "DT_HR_CADASTRO", u"Data"_s);
    addSection(u"Alteração"_s);
    addDisplay("dbedtUsuarioAlt", "USUARIO_ALT", u"Usuário"_s);
    addDisplay("dbedtDtHrAlt", "DT_HR_ALT", u"Data"_s);
    montaAcesso();
}

void TfrmParceirosLogParam::montaAcesso()
{
    tbsAcesso = new QWidget(pgcPrincipal);
    tbsAcesso->setObjectName(u"tbsAcesso"_s);
    pgcPrincipal->addTab(tbsAcesso, u"...&Acesso..."_s);
    auto *layout = new QVBoxLayout(tbsAcesso);

    auto *via = new QGroupBox(u"Integração via"_s, tbsAcesso);
    via->setObjectName(u"dbrgIntegracaoVia"_s);
    auto *viaLayout = new QHBoxLayout(via);
    rdbDiretorioLocal = new QRadioButton(u"Diretório Local"_s, via);
    rdbDiretorioLocal->setObjectName(u"rdbDiretorioLocal"_s);
    rdbFTP = new QRadioButton(u"FTP"_s, via);
    rdbFTP->setObjectName(u"rdbFTP"_s);
    viaLayout->addWidget(rdbDiretorioLocal);
    viaLayout->addWidget(rdbFTP);
    viaLayout->addStretch();
    layout->addWidget(via);

    auto *local = new QGroupBox(u"Diretório Local"_s, tbsAcesso);
    auto *localForm = new QFormLayout(local);
    edtDirEnvio = linha(local, "edtDirEnvio", 200);
    edtDirConf = linha(local, "edtDirConf", 200);
    localForm->addRow(u"Envio"_s, edtDirEnvio);
    localForm->addRow(u"Confirmação"_s, edtDirConf);
    layout->addWidget(local);
    for (QLineEdit *e : {edtDirEnvio, edtDirConf})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { verificaPasta(e); });

    auto *ftp = new QGroupBox(u"FTP"_s, tbsAcesso);
    auto *ftpForm = new QFormLayout(ftp);
    edtFtpEndereco = linha(ftp, "edtFtpEndereco", 80);
    edtFtpUsuario = linha(ftp, "edtFtpUsuario", 20);
    edtFtpSenha = linha(ftp, "edtFtpSenha", 20);
    edtFtpSenha->setEchoMode(QLineEdit::Password);
    edtFtpSenha->setPlaceholderText(u"(mantém a senha gravada)"_s);
    edtFtpEnvio = linha(ftp, "edtFtpEnvio", 80);
    edtFtpConf = linha(ftp, "edtFtpConf", 80);
    ftpForm->addRow(u"Endereço FTP"_s, edtFtpEndereco);
    ftpForm->addRow(u"Usuário"_s, edtFtpUsuario);
    ftpForm->addRow(u"Senha"_s, edtFtpSenha);
    ftpForm->addRow(u"Pasta Envio"_s, edtFtpEnvio);
    ftpForm->addRow(u"Pasta Confirmação"_s, edtFtpConf);
    layout->addWidget(ftp);

    auto *nota = new QLabel(u"IMPORTANTE!\n\nAo utilizar a integração via FTP, também é necessário"
                            " parametrizar um diretório local para envio e confirmação dos"
                            " arquivos!\nO FTP sem criptografia envia o usuário, a senha e os"
                            " arquivos sem proteção pela rede."_s,
                            tbsAcesso);
    nota->setObjectName(u"mmoImportante"_s);
    nota->setWordWrap(true);
    layout->addWidget(nota);
    layout->addStretch();
}

void TfrmParceirosLogParam::verificaPasta(QLineEdit *edit)
{
    if (!editando() || edit->text().trimmed().isEmpty())
        return;
    if (QFileInfo(edit->text().trimmed()).isDir()) {
        // The full path, never a relative one.
        edit->setText(QDir(edit->text().trimmed()).absolutePath());
        return;
    }
    MensagemSistema(u"Path do arquivo inválido."_s, u"I"_s);
    edit->setFocus();
}

void TfrmParceirosLogParam::novoRegistro()
{
    registros().FieldByName(u"INTEGRACAO_VIA"_s).SetValue(0);
    registroMudou();
    if (QWidget *w = editor(u"COD_DIV"_s))
        w->setFocus();
}

void TfrmParceirosLogParam::registroMudou()
{
    db::Dataset &r = registros();
    const bool aberto = r.Active() && !r.IsEmpty();
    auto texto = [&](const char *campo) {
        return aberto || r.State() == db::DatasetState::Insert
                   ? r.FieldByName(QString::fromLatin1(campo)).AsString()
                   : QString();
    };
    const bool viaFtp = texto("INTEGRACAO_VIA") == u"1"_s;
    rdbFTP->setChecked(viaFtp);
    rdbDiretorioLocal->setChecked(!viaFtp);
    edtDirEnvio->setText(texto("DIR_ENVIO"));
    edtDirConf->setText(texto("DIR_CONF"));
    edtFtpEndereco->setText(texto("FTP_ENDERECO"));
    edtFtpUsuario->setText(texto("FTP_USUARIO"));
    edtFtpEnvio->setText(texto("FTP_ENVIO"));
    edtFtpConf->setText(texto("FTP_CONF"));
    edtFtpSenha->clear();
    for (QWidget *w : std::initializer_list<QWidget *>{rdbDiretorioLocal, rdbFTP, edtDirEnvio,
                                                       edtDirConf, edtFtpEndereco, edtFtpUsuario,
                                                       edtFtpSenha, edtFtpEnvio, edtFtpConf})
        w->setEnabled(editando());
}

QWidget *TfrmParceirosLogParam::controlForField(const QString &fieldName) const
{
    const QList<QPair<QString, QWidget *>> acesso{
        {u"INTEGRACAO_VIA"_s, rdbDiretorioLocal}, {u"DIR_ENVIO"_s, edtDirEnvio},
        {u"DIR_CONF"_s, edtDirConf},             {u"FTP_ENDERECO"_s, edtFtpEndereco},
        {u"FTP_USUARIO"_s, edtFtpUsuario},       {u"FTP_SENHA"_s, edtFtpSenha},
        {u"FTP_ENVIO"_s, edtFtpEnvio},           {u"FTP_CONF"_s, edtFtpConf}};
    for (const auto &[campo, w] : acesso) {
        if (campo == fieldName)
            return w;
    }
    return TfrmRegistroComercial::controlForField(fieldName);
}

void TfrmParceirosLogParam::actSalvarExecute()
{
    if (!editando())
        return;
    db::Dataset &r = registros();
    EdicaoParceiroLog e;
    e.codEmp = empresa();
    e.codInt = r.State() == db::DatasetState::Insert ? 0 : r.FieldByName(u"COD_INT"_s).AsInteger();
    e.codDiv = r.FieldByName(u"COD_DIV"_s).AsInteger();
    e.codDivStore = r.FieldByName(u"COD_DIV_STORE"_s).AsString();
    e.integracaoVia = rdbFTP->isChecked() ? 1 : 0;
    e.dirEnvio = edtDirEnvio->text();
    e.dirConf = edtDirConf->text();
    e.ftpEndereco = edtFtpEndereco->text();
    e.ftpUsuario = edtFtpUsuario->text();
    e.senhaDigitada = edtFtpSenha->text();
    e.ftpEnvio = edtFtpEnvio->text();
    e.ftpConf = edtFtpConf->text();
    commercial::Recusa recusa;
    try {
        recusa = GravaParametrosParceiroLog(conexao(), e);
    } catch (const Error &erro) {
        MensagemSistema(u"Erro na gravação dos Parâmetros.\r\rMsg Original.: "_s + erro.message(),
                        u"I"_s);
        return;
    }
    if (!recusa.aceita()) {
        QWidget *control = controlForField(recusa.campo);
        if (control && control->parentWidget() && tbsAcesso->isAncestorOf(control)) {
            MensagemSistema(recusa.mensagem, recusa.tipo);
            pgcPrincipal->setCurrentWidget(tbsAcesso);
            control->setFocus();
        } else {
            mostraRecusa(recusa);
        }
        return;
    }
    actCancelarExecute();
    r.Close();
    r.Open();
    r.Locate(u"COD_INT"_s, e.codInt);
    registroMudou();
    setStatus(u"Gravado"_s);
}

} // namespace tarvo::logistics
