#pragma once
// Searching an object's children by tag, and calling an operation by name on
// a list of objects.
#include <any>
#include <string_view>
#include <vector>

class GameObject;
class Transform;

class GenericFunctions {
public:
    // The direct children, in order.
    static std::vector<Transform*> GetChilds(Transform* Parent);
    // Every descendant with the tag, depth-first: each child, then its matches.
    static std::vector<GameObject*> FindObjectsWithTagInChildren(Transform* parent, std::string_view tag);
    // The first direct child with the tag (deeper objects are not looked at);
    // logs each visited child's name, and "Child with Tag Not Found" when none matches.
    static GameObject* FindObjectWithTagInChildren(Transform* parent, std::string_view tag);
    // For each object, its first component whose type is named scriptName
    // broadcasts functionName (no arguments) to that object and its children.
    // The parameters are not passed on.
    static void CallFunction(const std::vector<GameObject*>& objs, std::string_view scriptName,
                             std::string_view functionName, const std::vector<std::any>& parameters = {});
};
