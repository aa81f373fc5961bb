/*
 * Pairs window names with the code that builds each window, so that a form can be created from its
 * name alone. Nothing is constructed while the pairs are handed to the form registry: a window
 * comes into being only when its factory is run. The names here are the class names spelled out as
 * text, and the compiler does not check that the two agree.
 */
#include "admin/ui/admin_windows.h"

#include "admin/ui/frm_altera_senha.h"
#include "admin/ui/frm_apoio_browser.h"
#include "admin/ui/frm_atividades_bancos.h"
#include "admin/ui/frm_auditoria.h"
#include "admin/ui/frm_backup.h"
#include "admin/ui/frm_cfo.h"
#include "admin/ui/frm_copia_acesso_usuarios.h"
#include "admin/ui/frm_empresas.h"
#include "admin/ui/frm_estados_cidades.h"
#include "admin/ui/frm_filiais.h"
#include "admin/ui/frm_fornecedores.h"
#include "admin/ui/frm_fr_atualizacao.h"
#include "admin/ui/frm_mnu_morvic_rel.h"
#include "admin/ui/frm_msg_com.h"
#include "admin/ui/frm_ry_query.h"
#include "admin/ui/frm_usuarios.h"
#include "admin/ui/frm_vendedores.h"
#include "admin/ui/tf_param.h"
#include "framework/ui/form_registry.h"

namespace tarvo::admin::ui {

// A new administration window needs its header included above and an entry here under its own key.
// Renaming a class does not change its quoted key, so whoever asks for the window by the old text
// is unaffected until the string is edited too.
void registerAdminWindows()
{
    // The user's configuration (F6) and the copy of a user's access.
    registerFormClass<TfrmAlterarSenha>(QStringLiteral("TfrmAlterarSenha"));
    // This form of the call names the class as a template argument and passes no factory, unlike
    // the entries below that supply their own lambda.
    registerFormClass<TfrmCopiaAcessoUsuarios>(QStringLiteral("TfrmCopiaAcessoUsuarios"));
    // The user and company registers.
    registerFormClass(QStringLiteral("TfrmUsuarios"),
                      []() -> QWidget * { return new TfrmUsuarios; });
    // The lambda captures nothing and creates the window without a parent, so whoever runs the
    // factory receives a raw pointer and must give it an owner or delete it. Each run makes a new
    // instance.
    registerFormClass(QStringLiteral("TfrmEmpresas"),
                      []() -> QWidget * { return new TfrmEmpresas; });
    // The system parameters.
    registerFormClass(QStringLiteral("TF_param"), []() -> QWidget * { return new TF_param; });
    // The commercial message (sales menu).
    registerFormClass(QStringLiteral("TfrmMsgCom"), []() -> QWidget * { return new TfrmMsgCom; });
    // The master registers.
    registerFormClass(QStringLiteral("TfrmCFO"), []() -> QWidget * { return new TfrmCFO; });
    // States and cities are two separate windows with a key each, although no header is included
    // for either one alone.
    registerFormClass(QStringLiteral("TfrmEstados"), []() -> QWidget * { return new TfrmEstados; });
    registerFormClass(QStringLiteral("TfrmCidades"), []() -> QWidget * { return new TfrmCidades; });
    registerFormClass(QStringLiteral("TfrmAtividades"),
                      []() -> QWidget * { return new TfrmAtividades; });
    registerFormClass(QStringLiteral("TfrmBancos"), []() -> QWidget * { return new TfrmBancos; });
    registerFormClass(QStringLiteral("TfrmFornecedores"),
                      []() -> QWidget * { return new TfrmFornecedores; });
    // The sales menu's sellers register.
    registerFormClass(QStringLiteral("TfrmVendedores"),
                      []() -> QWidget * { return new TfrmVendedores; });
    // The branches register.
    registerFormClass(QStringLiteral("TfrmFiliais"), []() -> QWidget * { return new TfrmFiliais; });
    // The administrator's tools: the query console, the support browser and the backup.
    registerFormClass(QStringLiteral("TfrmRyQuery"), []() -> QWidget * { return new TfrmRyQuery; });
    registerFormClass(QStringLiteral("TfrmApoioBrowser"),
                      []() -> QWidget * { return new TfrmApoioBrowser; });
    registerFormClass(QStringLiteral("TfrmBackup"), []() -> QWidget * { return new TfrmBackup; });
    registerFormClass(QStringLiteral("TfrmFRAtualizacao"),
                      []() -> QWidget * { return new TfrmFRAtualizacao; });
    registerFormClass(QStringLiteral("TfrmMnuMorvicRel"),
                      []() -> QWidget * { return new TfrmMnuMorvicRel; });
    registerFormClass(QStringLiteral("TfrmAuditoria"),
                      []() -> QWidget * { return new TfrmAuditoria; });
}

} // namespace tarvo::admin::ui
